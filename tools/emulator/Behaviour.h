#pragma once
// How a virtual server answers, to let tests provoke every failure a client must survive.

#include <QString>

#include <optional>

enum class Behaviour {
    Normal,    // answers at once
    Silent,    // answers nothing, on UDP and on the hub port
    Slow,      // answers after delayMs
    Garbage,   // answers random bytes
    WrongKeys, // answers scrambled with keys other than the build's
    Busy,      // the device reports State 2 and cannot be requested
};

struct BehaviourSetting
{
    Behaviour kind = Behaviour::Normal;
    int delayMs = 1000; // for Slow only
};

// "normal", "silent", "slow", "garbage", "wrong-keys", "busy"
std::optional<Behaviour> BehaviourFromName(const QString &name);
QString BehaviourName(Behaviour behaviour);
