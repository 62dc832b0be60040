#include "app/WindowHosts.h"

#include "app/ZarnVirtualUSB.h"
#include "app/print/PrintJobHolds.h"
#include "printing/PrintQueueWatch.h"
#include "devices/DeviceTableView.h"
#include "usbclient/ClientWatch.h"
#include "usbclient/FdControl.h"

QString WindowHosts::CurrentLocalIp() const
{
    return window.currentLocalIp;
}

void WindowHosts::UpdateDeviceToTable(const DeviceInfo &info)
{
    // Most replies of a poll change nothing the row shows; finding the row of each of a
    // thousand of them a poll adds up.
    if (info.refreshRow)
        window.tableView->UpdateDeviceToTable(info.ip);
    window.operations->ReplySeen(info.ip);
    if (info.keepAtEnd)
        window.FollowKeptHold(info.ip);
}

void WindowHosts::RequestAnswered(const DeviceInfo &info, bool granted)
{
    if (!window.extendedHolds.RefusedAgain(info.ip, granted))
        return;
    if (DeviceInfo *record = window.mapInfo.find(info.ip))
        window.KeepAtEndAsOwnersWant(*record);
    window.Tell({HoldWatch::Event::NotTakenAgain, info.ip, info.device, 0, {}});
}

void WindowHosts::SendUdp(int iAction, const DeviceInfo &info)
{
    window.SendUdp(iAction, info);
}

void WindowHosts::DisConnectVhui(DeviceInfo info)
{
    // A closing window drops every device in the USB client at once; a client that does
    // not serve holds none.
    if (window.closing || !window.clientWatch->IsServing())
        return;
    window.fdControl->DisConnectVhui(std::move(info));
}

void WindowHosts::ShowDisconnectedBy(const QString &strIp, const QString &strCpuName, const QString &strByIp)
{
    window.ShowDisconnectedBy(strIp, strCpuName, strByIp);
}

bool WindowHosts::ConnectVhui(DeviceInfo info)
{
    // A client that is not serving is being started again: no warning for each second.
    if (!window.clientWatch->IsServing())
        return false;
    return window.fdControl->ConnectVhui(std::move(info));
}

void WindowHosts::ResizeColumns(QProgressBar *bar)
{
    window.tableView->RefitRowOf(bar);
}

void WindowHosts::TimeChosen(DeviceInfo &info)
{
    window.WriteMapInfoToConfigSetting(&info);
}

void WindowHosts::PrintQueueLinked(DeviceInfo &info)
{
    window.WriteMapInfoToConfigSetting(&info);
}

bool WindowHosts::PrintQueueMissing(const QString &strQueue) const
{
    const PrintLook &look = window.printQueues->Last();
    return window.printQueues->HasLooked() && look.reachable && !look.queues.contains(strQueue);
}

void WindowHosts::ReleasedByUser(const QString &strIp)
{
    window.holdWatch.ReleasedByUser(strIp);
    window.extendedHolds.Forget(strIp);
    window.printHolds->ReleasedByUser(strIp);
    if (DeviceInfo *record = window.mapInfo.find(strIp))
        window.KeepAtEndAsOwnersWant(*record);
}

void WindowHosts::EditServerAt(int row)
{
    window.EditServerAt(row);
}

void WindowHosts::GrantedWhenFree(const DeviceInfo &info)
{
    window.Tell({HoldWatch::Event::Granted, info.ip, info.device, 0, {}});
}

qint64 WindowHosts::NowMs() const
{
    return window.waitClock.elapsed();
}
