#include "devices/PeriodicTicks.h"

#include "core/ZarnLog.h"
#include "devices/OccupancyTexts.h"
#include "devices/TimeBarUpdate.h"
#include "core/ActionCode.h"

#include <QMutex>
#include <QProgressBar>

#include <mutex>
#include <vector>

PeriodicTicks::PeriodicTicks(DeviceRegistry &mapInfo, QMutex &mapMutex, TimeBarMap &mapTimeBar, TickHost &tickHost)
    : registry(mapInfo), registryLock(mapMutex), timeBars(mapTimeBar), host(tickHost)
{
}

void PeriodicTicks::PollTick()
{
    // Every holder of the lock runs on this thread, so a held lock means this
    // tick runs inside a box opened by a holder; waiting would never end.
    std::unique_lock<QMutex> lock(registryLock, std::try_to_lock);
    if (!lock.owns_lock()) {
        ZTRACE() << "registry in use, poll skipped";
        return;
    }
    for (auto &entry : registry) {
        DeviceInfo &info = entry.second;
        // A server whose password is unavailable is asked nothing until the password is back.
        if (!info.saved || info.passwordUnavailable)
            continue;
        if (info.pollPause > 0) {
            --info.pollPause;
            return;
        }
        if (info.awaitingReply) {
            if (++info.missedPolls >= 2) {
                info.refreshRow = true;
                info.state = Offline;
                host.UpdateDeviceToTable(info.ip);
                host.SendUdp(Login, info);
                info.missedPolls = 0;
            }
        } else {
            info.awaitingReply = true;
            info.missedPolls = 0;
        }
        host.SendUdp(QueryState, info);
    }
}

void PeriodicTicks::CountdownTick()
{
    // Attaching may open a box whose event loop runs further ticks; those
    // would count the same second again and attach again.
    const ReentryGuard::Hold counting(countingDown);
    if (!counting.Entered())
        return;

    // Walk a copy of the addresses: the map may change while the USB client is told to attach.
    std::vector<QString> addresses;
    addresses.reserve(timeBars.size());
    for (const auto &entry : timeBars)
        addresses.push_back(entry.first);
    for (const QString &ip : addresses)
        CountDown(ip);
}

void PeriodicTicks::CountDown(const QString &strIp)
{
    auto entry = timeBars.find(strIp);
    if (entry == timeBars.end())
        return;
    DeviceInfo *info = registry.find(strIp);
    if (!info) {
        ZINFO() << QStringLiteral("Remove device in time event:%1").arg(strIp);
        timeBars.erase(entry);
        return;
    }
    if (info->state != OccupiedBySelf && info->state != OccupiedByOther) {
        ZINFO() << QStringLiteral("Remove device not in time event:%1").arg(strIp);
        timeBars.erase(entry);
        return;
    }
    if (entry->second.isNull()) {
        ZTRACE() << "bar of a removed row" << strIp;
        timeBars.erase(entry);
        return;
    }

    if (info->state == OccupiedBySelf && !info->attached) {
        const bool attached = host.ConnectVhui(*info);
        // The record, its row or its state may have changed meanwhile.
        info = registry.find(strIp);
        entry = timeBars.find(strIp);
        if (!info || entry == timeBars.end() || entry->second.isNull())
            return;
        info->attached = attached;
    }

    QProgressBar *bar = entry->second;
    const int value = bar->value();
    const int next = value - 1;
    if (value <= -10)
        return;

    // Columns are sized again only when a bar's text got wider or narrower: sizing a
    // table of many rows every second for every row would cost more than the rest.
    bool widthChanged = false;
    if (info->state == OccupiedBySelf) {
        if (info->selfUnlimited) {
            widthChanged = UpdateTimeBar(bar, SelfOccupiedText(), value);
        } else if (next <= 0) {
            // The bar stays at 1: the release is sent again every second until a reply ends the occupancy.
            // The device stays marked attached: the reply that ends the occupancy detaches it (also when
            // the server's own clock ended it first and so refuses the release); clearing the mark here
            // would attach it again on the next tick and leave it attached for good.
            host.SendUdp(Disconnect, *info);
        } else {
            widthChanged = UpdateTimeBar(bar, SelfOccupiedText(QString::number(next)), next);
        }
    } else if (info->state == OccupiedByOther) {
        if (info->otherUnlimited) {
            widthChanged = UpdateTimeBar(bar, OtherOccupiedText(info->occupiedCpuName), value);
        } else if (next <= -3) {
            info->attached = false;
            host.SendUdp(ForceDisconnect, *info);
        } else if (next != -1) {
            // At 0 the countdown rests: the other computer's time is its server's business.
            widthChanged = UpdateTimeBar(bar, OtherOccupiedText(info->occupiedCpuName, QString::number(next)), next);
        }
    }
    if (widthChanged)
        host.ResizeColumns();
}
