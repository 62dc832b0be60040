#pragma once
// The poll tick (every 2 s) and the occupancy countdown tick (every 1 s) of
// the main window, over its registry, registry lock and countdown bars.

#include "core/DeviceRegistry.h"
#include "core/ReentryGuard.h"
#include "devices/TickHost.h"
#include "devices/TimeBarMap.h"
#include "devices/TimeSlices.h"

#include <QString>

#include <optional>

class QMutex;

class PeriodicTicks
{
public:
    PeriodicTicks(DeviceRegistry &mapInfo, QMutex &mapMutex, TimeBarMap &mapTimeBar, TickHost &tickHost);

    using OutOfTime = TimeSlices::OutOfTime;

    // Asks every saved server for its state; a server that leaves two polls
    // unanswered is shown Offline and logged in again. A record with a poll
    // pause left ends the tick at itself. Given outOfTime, the tick stops once it
    // says so (after at least one record) and returns false; ContinuePoll goes on
    // from there, until one returns true. A tick that finds the last one unfinished
    // (a slow machine, many servers) asks that one's remaining servers first and goes
    // round to where it stopped, so that every server is asked as often as the machine
    // manages, none left out for being late in address order.
    bool PollTick(const OutOfTime &outOfTime = {});
    bool ContinuePoll(const OutOfTime &outOfTime = {});

    // Lowers every occupied row's bar by one second; attaches a device this
    // computer was granted, and gives it back (or forces the other computer
    // off it) when the time is over. Given outOfTime, devices still to attach
    // once it says so (after at least one attach) are left for AttachPending,
    // and the tick returns false; AttachPending goes on until one returns true.
    // A new tick forgets what an earlier one left.
    bool CountdownTick(const OutOfTime &outOfTime = {});
    bool AttachPending(const OutOfTime &outOfTime = {});

private:
    // Walks the poll round on from where it stands; true once it is done.
    bool PollOn(const OutOfTime &outOfTime);
    // Asks one saved server, as a tick does; false when its poll pause ends the round.
    bool Poll(DeviceInfo &info);

    struct Walk;
    void CountDown(const QString &strIp, Walk &walk);
    // Tells the USB client to attach the device and marks the record; the record, or null
    // when it or its bar is gone once the attach returns.
    DeviceInfo *Attach(const QString &strIp, const DeviceInfo &info);

    DeviceRegistry &registry;
    QMutex &registryLock;
    TimeBarMap &timeBars;
    TickHost &host;
    // A poll round: from the first record, or from where an unfinished one stopped, past
    // the end and round to the record before it.
    struct PollRound
    {
        std::optional<QString> beganAt; // none: at the first record
        bool wrapped = false;           // past the end, on the stretch before beganAt
        std::optional<QString> resumesAt; // where an unfinished round goes on
    };
    PollRound pollRound;
    // Where attaching left goes on.
    std::optional<QString> attachResumesAt;
    // Held while a countdown tick or a slice of its attaching runs.
    ReentryGuard countingDown;
};
