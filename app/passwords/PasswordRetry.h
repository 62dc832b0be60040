#pragma once
// When the window asks the secret store (again) for the stored passwords its servers
// wait for, whether such a read may ask the user to unlock the keyring, and what the
// user is told about the passwords, each at most once a run. Plain logic: the window
// feeds it its poll ticks, the reads' answers and the passwords it could not save.

#include "core/DeviceInfo.h"
#include "settings/PasswordCodec.h"
#include "settings/RetryBackoff.h"

#include <set>
#include <vector>

class PasswordRetry
{
public:
    enum class Tell {
        StoreNotAnswering, // the stored passwords cannot be read: the store does not answer
        UnlockDismissed,   // the user did not unlock the keyring that holds them
        CannotSave,        // a password could not be saved in the store
    };

    // What a server waits for after its read gave this answer (None: its password is there).
    static PasswordWait WaitAfter(PasswordAnswer answer);

    // Servers were found whose passwords the store keeps: a read is due at once.
    void Need();
    // Each poll tick: true when a read of the waiting passwords should start now, never
    // while one runs. A locked keyring is looked at every tick (it answers at once, and
    // an unlock should be seen soon); a store that does not answer ever less often.
    bool Due();
    void Started() { reading = true; }
    // Until the user has once dismissed the unlock prompt, a read may bring it up.
    bool MayPrompt() const { return !dismissed; }
    // The answers of the read that ran, for the servers that still waited for it
    // (none: nothing waits any more); what the user is to be told now.
    std::vector<Tell> Answered(const std::vector<PasswordAnswer> &answers);
    // A password could not be saved: true when the user is to be told (the first time).
    bool SaveFailed();

private:
    bool FirstTime(Tell tell);

    RetryBackoff backoff;
    bool waiting = false;
    bool reading = false;
    bool dismissed = false;
    std::set<Tell> told;
};
