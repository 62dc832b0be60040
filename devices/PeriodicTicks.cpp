#include "devices/PeriodicTicks.h"

#include "core/SeekForward.h"
#include "core/ZarnLog.h"
#include "devices/OccupancyTexts.h"
#include "devices/TimeBarUpdate.h"
#include "core/ActionCode.h"

#include <QMutex>

#include <mutex>

PeriodicTicks::PeriodicTicks(DeviceRegistry &mapInfo, QMutex &mapMutex, TimeBarMap &mapTimeBar, TickHost &tickHost)
    : registry(mapInfo), registryLock(mapMutex), timeBars(mapTimeBar), host(tickHost)
{
}

bool PeriodicTicks::PollTick(const OutOfTime &outOfTime)
{
    // A new round begins where an unfinished one stopped: the servers it had still to ask
    // come first.
    pollRound = PollRound{pollRound.resumesAt, false, pollRound.resumesAt};
    return PollOn(outOfTime);
}

bool PeriodicTicks::ContinuePoll(const OutOfTime &outOfTime)
{
    if (!pollRound.resumesAt)
        return true;
    return PollOn(outOfTime);
}

bool PeriodicTicks::PollOn(const OutOfTime &outOfTime)
{
    // Every holder of the lock runs on this thread, so a held lock means this
    // tick runs inside a box opened by a holder; waiting would never end. The round
    // stays where it stands.
    std::unique_lock<QMutex> lock(registryLock, std::try_to_lock);
    if (!lock.owns_lock()) {
        ZTRACE() << "registry in use, poll skipped";
        return true;
    }
    // Records may have come and gone since the round stopped: it goes on at the first that
    // is not before the one it stopped at, and ends before the first that is not before
    // the one it began at.
    const auto at = [this](const std::optional<QString> &key) {
        return key ? registry.lowerBound(*key) : registry.begin();
    };
    auto entry = at(pollRound.resumesAt);
    pollRound.resumesAt.reset();
    bool askedOne = false;
    for (;;) {
        const auto stretchEnd = pollRound.wrapped ? at(pollRound.beganAt) : registry.end();
        for (; entry != stretchEnd; ++entry) {
            // A server whose password is unavailable is asked nothing until the password is back.
            if (!entry->second.saved || entry->second.WaitsForPassword())
                continue;
            if (askedOne && outOfTime && outOfTime()) {
                pollRound.resumesAt = entry->first;
                return false;
            }
            askedOne = true;
            if (!Poll(entry->second)) {
                pollRound = PollRound();
                return true;
            }
        }
        if (pollRound.wrapped || !pollRound.beganAt)
            break;
        pollRound.wrapped = true;
        entry = registry.begin();
    }
    pollRound = PollRound();
    return true;
}

bool PeriodicTicks::Poll(DeviceInfo &info)
{
    if (info.pollPause > 0) {
        --info.pollPause;
        return false;
    }
    if (info.awaitingReply) {
        if (++info.missedPolls >= 2) {
            info.refreshRow = true;
            info.state = Offline;
            host.UpdateDeviceToTable(info);
            host.SendUdp(Login, info);
            info.missedPolls = 0;
        }
    } else {
        info.awaitingReply = true;
        info.missedPolls = 0;
    }
    host.SendUdp(QueryState, info);
    return true;
}

// Where a countdown tick stands in the bar map and in the registry, with the bar texts in
// the language of the moment.
struct PeriodicTicks::Walk
{
    TimeBarMap::iterator bar;
    DeviceRegistry::iterator record;
    OccupancyTexts texts;
    const OutOfTime &outOfTime;
    bool attachedOne = false;
    std::optional<QString> firstDeferred; // the first device left for AttachPending
};

bool PeriodicTicks::CountdownTick(const OutOfTime &outOfTime)
{
    // Attaching may open a box whose event loop runs further ticks; those
    // would count the same second again and attach again.
    const ReentryGuard::Hold counting(countingDown);
    if (!counting.Entered())
        return true;

    // The bar map and the registry both order by address, so each bar and its record are
    // found by walking on in both, with no search per bar. The walk stands on a bar until
    // its step is done; a step that erases the bar leaves the walk on the next one.
    Walk walk{timeBars.begin(), registry.begin(), OccupancyTexts(), outOfTime, false, std::nullopt};
    while (walk.bar != timeBars.end()) {
        // A copy: attaching may erase the bar, and the walk goes on after its address.
        const QString ip = walk.bar->first;
        CountDown(ip, walk);
        if (walk.bar != timeBars.end() && walk.bar->first == ip)
            ++walk.bar;
    }
    attachResumesAt = walk.firstDeferred;
    return !attachResumesAt;
}

bool PeriodicTicks::AttachPending(const OutOfTime &outOfTime)
{
    // Slices run by the event loop of a box an attach opened wait: the attach that
    // opened it goes on once it closes, and the next tick attaches what is left.
    const ReentryGuard::Hold attaching(countingDown);
    if (!attaching.Entered() || !attachResumesAt)
        return true;
    const QString from = *attachResumesAt;
    attachResumesAt.reset();
    bool attachedOne = false;
    for (auto entry = timeBars.lower_bound(from); entry != timeBars.end();) {
        const QString ip = entry->first;
        const DeviceInfo *info = registry.find(ip);
        if (!info || info->state != OccupiedBySelf || info->attached || entry->second.isNull()) {
            ++entry;
            continue;
        }
        if (attachedOne && outOfTime && outOfTime()) {
            attachResumesAt = ip;
            return false;
        }
        attachedOne = true;
        Attach(ip, *info);
        entry = timeBars.upper_bound(ip);
    }
    return true;
}

DeviceInfo *PeriodicTicks::Attach(const QString &strIp, const DeviceInfo &info)
{
    const bool attached = host.ConnectVhui(info);
    // Attaching may open a box: the record, its row or its state may have changed meanwhile.
    DeviceInfo *after = registry.find(strIp);
    const auto bar = timeBars.find(strIp);
    if (!after || bar == timeBars.end() || bar->second.isNull())
        return nullptr;
    after->attached = attached;
    return after;
}

void PeriodicTicks::CountDown(const QString &strIp, Walk &walk)
{
    DeviceInfo *info = SeekForward(walk.record, registry.end(), strIp) ? &walk.record->second : nullptr;
    if (!info) {
        ZINFO() << QStringLiteral("Remove device in time event:%1").arg(strIp);
        walk.bar = timeBars.erase(walk.bar);
        return;
    }
    if (info->state != OccupiedBySelf && info->state != OccupiedByOther) {
        ZINFO() << QStringLiteral("Remove device not in time event:%1").arg(strIp);
        walk.bar = timeBars.erase(walk.bar);
        return;
    }
    if (walk.bar->second.isNull()) {
        ZTRACE() << "bar of a removed row" << strIp;
        walk.bar = timeBars.erase(walk.bar);
        return;
    }

    // Past the tick's time for attaching, the device is attached by AttachPending (its
    // bar counts down all the same): one USB client exchange per device adds up.
    const bool toAttach = info->state == OccupiedBySelf && !info->attached;
    const bool timeUp = toAttach && walk.attachedOne && walk.outOfTime && walk.outOfTime();
    if (timeUp && !walk.firstDeferred)
        walk.firstDeferred = strIp;
    if (toAttach && !timeUp) {
        walk.attachedOne = true;
        info = Attach(strIp, *info);
        // The maps and the language may have changed meanwhile too: the walk goes on from
        // this address, with the texts translated again.
        walk.bar = timeBars.lower_bound(strIp);
        walk.record = registry.lowerBound(strIp);
        walk.texts = OccupancyTexts();
        if (!info)
            return;
    }

    // Columns are sized again only when a bar's text got wider or narrower: sizing a table
    // of many rows every second for every row would cost as much.
    ElidingTimeBar *bar = walk.bar->second;
    const int value = TimeBarCount(bar);
    const int next = value - 1;
    if (value <= -10)
        return;

    bool widthChanged = false;
    const auto step = [&](int to) {
        widthChanged = StepCountdown(bar, to, walk.texts, *info);
    };
    if (info->state == OccupiedBySelf) {
        if (info->selfUnlimited) {
            step(value);
        } else if (next <= 0) {
            // The bar stays at 1: the release is sent again every second until a reply ends the occupancy.
            // The device stays marked attached: the reply that ends the occupancy detaches it (also when
            // the server's own clock ended it first and so refuses the release); clearing the mark here
            // would attach it again on the next tick and leave it attached for good.
            // A hold to be kept is not released: the server's clock ends it, and the reply that
            // says so takes it again while the USB client keeps the device.
            if (!info->keepAtEnd)
                host.SendUdp(Disconnect, *info);
        } else {
            step(next);
        }
    } else if (info->state == OccupiedByOther) {
        if (info->otherUnlimited) {
            step(value);
        } else if (next <= -3) {
            info->attached = false;
            host.SendUdp(ForceDisconnect, *info);
        } else if (next != -1) {
            // At 0 the countdown rests: the other computer's time is its server's business.
            step(next);
        }
    }
    if (widthChanged)
        host.ResizeColumns(bar);
}
