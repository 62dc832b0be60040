#pragma once
// One added server as its row shows it: what the window's operations report to their
// callers, and what the command line lists.

#include "core/DeviceInfo.h"

#include <QString>

struct ServerStatus
{
    QString name;
    QString address;
    int state = Offline;
    QString holderName; // the computer that holds the device; empty when none does
    QString holderAddress;
    int secondsLeft = -1; // the row's countdown; -1 when none runs
    bool unlimited = false;
    bool attached = false; // the device is in use by this computer's USB client
    bool connectWhenFree = false; // taken as soon as another computer lets it go
};
