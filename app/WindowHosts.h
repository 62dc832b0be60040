/*
 * Passes calls from three interfaces on to the window's own parts through one reference, with a
 * few checks on the way, such as leaving the USB client alone while it does not serve.
 */
#pragma once
// The main window as the reply handler, the periodic ticks and the server operations see it.

#include "app/ServerOperations.h"
#include "devices/TickHost.h"
#include "protocol/ReplyHost.h"

class ZarnVirtualUSB;

class WindowHosts final : public ReplyHost, public TickHost, public OperationsHost
{
public:
    explicit WindowHosts(ZarnVirtualUSB &mainWindow) : window(mainWindow) {}

    QString CurrentLocalIp() const override;
    void UpdateDeviceToTable(const DeviceInfo &info) override;
    void SendUdp(int iAction, const DeviceInfo &info) override;
    void RequestAnswered(const DeviceInfo &info, bool granted) override;
    void DisConnectVhui(DeviceInfo info) override;
    void ShowDisconnectedBy(const QString &strIp, const QString &strCpuName, const QString &strByIp) override;
    bool ConnectVhui(DeviceInfo info) override;
    void ResizeColumns(QProgressBar *bar) override;
    void TimeChosen(DeviceInfo &info) override;
    void ReleasedByUser(const QString &strIp) override;
    void PrintQueueLinked(DeviceInfo &info) override;
    // False until a first look at the queues is done, and while the last look has reachable unset,
    // so an unanswered question never counts as a missing queue.
    bool PrintQueueMissing(const QString &strQueue) const override;
    void EditServerAt(int row) override;
    void GrantedWhenFree(const DeviceInfo &info) override;
    qint64 NowMs() const override;

private:
    // Bound in the window's constructor, before the table and the operations exist; calls that use
    // those need InitData2 to have run.
    ZarnVirtualUSB &window;
};
