#pragma once
// One added server as its row shows it: what the window's operations report to their
// callers, and what the command line lists.

#include "core/DeviceInfo.h"

#include <QString>

struct ServerStatus
{
    // What the row waits for besides its state: the answer to a request or a release on
    // its way; the server settling a release (shown Offline meanwhile, while polling
    // pauses); the first answer of a server just added or logged in to; or its stored
    // password, from the secret store or from a keyring still locked.
    enum class Awaiting { Nothing, Request, Release, FirstAnswer, Password, KeyringUnlock };

    QString name;
    QString address;
    int state = Offline;
    QString holderName; // the computer that holds the device; empty when none does
    QString holderAddress;
    int secondsLeft = -1; // the row's countdown; -1 when none runs
    bool unlimited = false;
    bool attached = false; // the device is in use by this computer's USB client
    bool connectWhenFree = false; // taken as soon as another computer lets it go
    Awaiting awaiting = Awaiting::Nothing;
    QString printQueue; // the print queue whose jobs take the device; empty when none
    bool printQueueMissing = false; // the print system answers but has no such queue
};
