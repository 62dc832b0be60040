#pragma once
// The whole receive path for fuzzing: one input becomes one datagram from a chosen
// sender, handled by the real reply handler over a registry of added servers (with
// rows in a real device table) and found servers; the countdown tick then runs over
// whatever the reply left in the table.
//
// Input: the first byte picks the sender (bits 0-1: added, found, unknown, IPv6) and,
// with bit 2 set, hands the rest over as the raw payload; otherwise the rest is the
// plain JSON that is scrambled and encoded first, so most inputs reach the handler.
// Bit 7 set: the datagram arrives while the window's search runs.

#include "core/DeviceRegistry.h"
#include "devices/TickHost.h"
#include "devices/TimeBarMap.h"
#include "protocol/ReplyHost.h"

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QTableWidget>

#include <memory>

class DeviceTableView;
class PeriodicTicks;
class ReplyHandler;

class ReceivePathHarness : public ReplyHost, public TickHost
{
public:
    // Needs a QApplication.
    ReceivePathHarness();
    ~ReceivePathHarness() override;

    // Every record back to its first state, then the input's datagram and one countdown tick.
    void Feed(const QByteArray &input);

    DeviceRegistry &Registry() { return registry; }
    // What the input made the path ask of the window, in order ("send 4 127.0.0.2",
    // "detach ...", "attach ...", "notify <ip> <cpu>:<by ip>"); cleared by each Feed.
    const QStringList &Calls() const { return calls; }

    QString CurrentLocalIp() const override;
    void UpdateDeviceToTable(const DeviceInfo &info) override;
    void SendUdp(int iAction, const DeviceInfo &info) override;
    void DisConnectVhui(DeviceInfo info) override;
    void ShowDisconnectedBy(const QString &strIp, const QString &strCpuName, const QString &strByIp) override;
    bool ConnectVhui(DeviceInfo info) override;
    void ResizeColumns(QProgressBar *bar) override;

private:
    void ResetRecords();

    DeviceRegistry registry;
    QMutex registryLock;
    TimeBarMap timeBars;
    QTableWidget table;
    std::unique_ptr<DeviceTableView> view;
    std::unique_ptr<ReplyHandler> handler;
    std::unique_ptr<PeriodicTicks> ticks;
    QStringList calls;
};
