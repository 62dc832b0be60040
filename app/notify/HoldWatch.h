#pragma once
// What the user should be told about the devices this computer holds: that a hold ends
// soon (once per hold, a set time before its end), that it has ended, or that another
// computer forced this one off. Plain logic, fed by the countdown tick.

#include <QSet>
#include <QString>

#include <utility>
#include <vector>

class HoldWatch
{
public:
    // One device this computer holds now.
    struct Hold
    {
        QString ip;
        QString name;
        int secondsLeft = -1; // negative: without a time limit
    };

    struct Event
    {
        enum Kind { EndingSoon, Ended, ForcedOff, Granted, Extended, NotTakenAgain };
        Kind kind;
        QString ip;
        QString name;
        int secondsLeft = 0; // EndingSoon
        QString byName;      // ForcedOff
    };

    // 0 turns the warning off.
    void SetWarnSeconds(int seconds) { warnSeconds = seconds; }
    int WarnSeconds() const { return warnSeconds; }

    // Every tick: the holds there are now. Holds that are gone have ended, unless the user
    // gave them back or was forced off.
    std::vector<Event> Observe(const std::vector<Hold> &holds);
    // The user asked for the device back: its end is no news.
    void ReleasedByUser(const QString &ip);
    // Another computer took the device.
    Event ForcedOff(const QString &ip, const QString &name, const QString &byName);

private:
    // (ip, name) pairs in address order: a thousand holds come every second, and a sorted
    // list is built in one allocation and compared with the last one in one walk.
    using Named = std::vector<std::pair<QString, QString>>;

    int warnSeconds = 60;
    Named held;
    QSet<QString> warned;
    QSet<QString> endIsKnown;
};
