#pragma once
// What the reply handler needs from the main window.

#include "core/DeviceInfo.h"

#include <QString>

class ReplyHost
{
public:
    virtual ~ReplyHost() = default;

    // The IPv4 text chosen in the address box: decides who holds a device.
    virtual QString CurrentLocalIp() const = 0;
    // Redraws the record's row from it (when its refreshRow is set).
    virtual void UpdateDeviceToTable(const DeviceInfo &info) = 0;
    virtual void SendUdp(int iAction, const DeviceInfo &info) = 0;
    // The server's answer to a request for its device: granted or refused.
    virtual void RequestAnswered(const DeviceInfo &, bool) {}

    // Called only after the registry lock is released: these may open modal
    // boxes whose event loops run timer ticks that take the lock.
    virtual void DisConnectVhui(DeviceInfo info) = 0;
    // strIp lost its device to the computer strCpuName at strByIp.
    virtual void ShowDisconnectedBy(const QString &strIp, const QString &strCpuName,
                                    const QString &strByIp) = 0;
};
