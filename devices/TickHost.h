#pragma once
// What the poll and countdown ticks need from the main window. The first two
// have the same form as the reply handler's host, so one object serves both.

#include "core/DeviceInfo.h"

#include <QString>

class QProgressBar;

class TickHost
{
public:
    virtual ~TickHost() = default;

    virtual void SendUdp(int iAction, const DeviceInfo &info) = 0;
    // Redraws the record's row from it (when its refreshRow is set).
    virtual void UpdateDeviceToTable(const DeviceInfo &info) = 0;
    // Tells the USB client to use the server's device; true when it does.
    virtual bool ConnectVhui(DeviceInfo info) = 0;
    // Fits the table to the new width of the bar's text (may be deferred to the end of the
    // event-loop pass).
    virtual void ResizeColumns(QProgressBar *bar) = 0;
};
