#pragma once
// The main window as the reply handler and the periodic ticks see it.

#include "devices/TickHost.h"
#include "protocol/ReplyHost.h"

class ZarnVirtualUSB;

class WindowHosts final : public ReplyHost, public TickHost
{
public:
    explicit WindowHosts(ZarnVirtualUSB &mainWindow) : window(mainWindow) {}

    QString CurrentLocalIp() const override;
    void UpdateDeviceToTable(const DeviceInfo &info) override;
    void SendUdp(int iAction, const DeviceInfo &info) override;
    void DisConnectVhui(DeviceInfo info) override;
    void ShowDisconnectedBy(const QString &strIp, const QString &strCpuName, const QString &strByIp) override;
    bool ConnectVhui(DeviceInfo info) override;
    void ResizeColumns(QProgressBar *bar) override;

private:
    ZarnVirtualUSB &window;
};
