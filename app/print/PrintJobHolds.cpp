/*
 * Turns each look at the print queues into requests on the servers. Take reads the server list and
 * the links, then sends each linked server either to Follow, while its queue has jobs, or to Idle,
 * when it has none. What is remembered between looks sits in one Server record per address, and
 * takenForPrinting there marks the holds Idle may give back. ReleasedByUser changes the same
 * records between looks, so that the next Follow leaves the device alone.
 */
#include "app/print/PrintJobHolds.h"

#include "core/ZarnLog.h"
#include "devices/DurationText.h"

#include <QCoreApplication>

PrintJobHolds::PrintJobHolds(ServerOperations &operations, Links links, Teller teller)
    : ops(operations), linksOf(std::move(links)), tell(std::move(teller))
{
}

void PrintJobHolds::Take(const PrintLook &look, qint64 nowMs)
{
    // The lock is held further up the stack (inside a box): the next look decides.
    const std::optional<std::vector<ServerStatus>> statuses = ops.Servers();
    // Without a server list or a reachable print system nothing is known about the jobs, so the
    // records stay as they are: a failed look neither starts the linger nor drops a hold.
    if (!statuses || !look.reachable)
        return;
    // Read anew before the loop, since Follow and Idle take the queue names for their messages
    // from it.
    queueOf = linksOf();
    QHash<QString, Server> kept;
    for (const ServerStatus &status : *statuses) {
        const QString queue = queueOf.value(status.address);
        if (queue.isEmpty())
            continue;
        // A copy, default-made for an address seen for the first time. Its seenNewestJob of 0 lets
        // a first job with a positive number count as new.
        Server server = servers.value(status.address);
        const auto jobs = look.queues.constFind(queue);
        // A queue that is gone has no jobs: what was taken for it is given back as after them.
        if (jobs == look.queues.cend() || jobs->activeJobs == 0)
            Idle(status, server, nowMs);
        else
            Follow(status, *jobs, server);
        kept.insert(status.address, server);
    }
    // Servers deleted or unlinked are forgotten.
    servers.swap(kept);
}

void PrintJobHolds::Follow(const ServerStatus &status, const PrintQueueJobs &jobs, Server &server)
{
    // Only a higher job number ends the user's release: with 7 seen, a look whose newest is still
    // 7 keeps userLetGo, and job 8 clears it.
    if (jobs.newestJob > server.seenNewestJob) {
        server.seenNewestJob = jobs.newestJob;
        server.userLetGo = false;
    }
    server.activeJobs = jobs.activeJobs;
    // Jobs are back, so a linger that had begun is called off and starts from zero after the last
    // of them.
    server.lastJobEndedMs = -1;
    if (server.userLetGo)
        return;
    switch (status.state) {
    // takenForPrinting is set only when the request went through; otherwise the device still shows
    // as free at the next look and is requested again.
    case Free:
        // Also a hold taken for printing whose time ran out: requested again at once.
        if (ops.Take(status.address) == ServerOperations::Result::Done) {
            ZINFO() << QStringLiteral("Print job on %1: requesting %2").arg(queueOf.value(status.address), status.address);
            server.takenForPrinting = true;
        }
        break;
    case OccupiedByOther:
        // Asked for once per wait. The hold is marked as taken for printing already here, because
        // it may arrive between two looks and Idle must then know to give it back.
        if (!server.waitingWhenFree && ops.SetConnectWhenFree(status.address, true) == ServerOperations::Result::Done) {
            server.waitingWhenFree = true;
            server.takenForPrinting = true;
        }
        TellOnce(status, server, queueOf.value(status.address));
        break;
    case Offline:
    case LoginFailed:
        TellOnce(status, server, queueOf.value(status.address));
        break;
    // OccupiedBySelf ends here too: a hold the user took is used for the jobs but not marked, so
    // Idle leaves it with the user.
    default:
        break;
    }
}

void PrintJobHolds::Idle(const ServerStatus &status, Server &server, qint64 nowMs)
{
    server.activeJobs = 0;
    // The run of jobs is over, so the next one may tell the user again and may request the device
    // again.
    server.told = false;
    server.userLetGo = false;
    // The jobs went away before the device came: the wait is cancelled, or it would fetch a device
    // nobody prints on.
    if (server.waitingWhenFree && status.state != OccupiedBySelf) {
        ops.SetConnectWhenFree(status.address, false);
        server.waitingWhenFree = false;
        server.takenForPrinting = false;
    }
    if (!server.takenForPrinting)
        return;
    // The hold has already ended some other way, so there is nothing to give back. A time left in
    // lastJobEndedMs does no harm, as Follow sets it to -1 before it marks a new hold.
    if (status.state != OccupiedBySelf) {
        server.takenForPrinting = false;
        return;
    }
    // The linger counts from the first look without jobs. With the default 60000 ms and that look
    // at 100000, a look at 159999 still waits and one at 160000 gives the device back.
    if (server.lastJobEndedMs < 0)
        server.lastJobEndedMs = nowMs;
    if (nowMs - server.lastJobEndedMs < lingerMs)
        return;
    ZINFO() << QStringLiteral("Print jobs of %1 done: giving back %2").arg(queueOf.value(status.address), status.address);
    server.takenForPrinting = false;
    server.waitingWhenFree = false;
    // GiveBack tells ReleasedByUser, which finds no job left to hold back.
    ops.GiveBack(status.address);
}

void PrintJobHolds::TellOnce(const ServerStatus &status, Server &server, const QString &strQueue)
{
    if (server.told || !tell)
        return;
    server.told = true;
    Notice notice;
    notice.ip = status.address;
    const QString printer = status.name.isEmpty() ? status.address : QStringLiteral("%1 (%2)").arg(status.name, status.address);
    if (status.state == OccupiedByOther) {
        notice.summary = QCoreApplication::translate("PrintJobHolds", "Printer held by another computer");
        const QString holder = status.holderName.isEmpty() ? status.holderAddress : status.holderName;
        const QString time = status.unlimited || status.secondsLeft < 0
            ? QCoreApplication::translate("PrintJobHolds", "without a time limit")
            : QCoreApplication::translate("PrintJobHolds", "for %1 more").arg(MinutesSeconds(status.secondsLeft));
        // All four values go in with one arg() call, so a printer or holder name that contains
        // "%1" is not taken for a placeholder.
        notice.body = QCoreApplication::translate("PrintJobHolds", "%1 is held by %2 %3. The job in %4 prints once it is free.")
                          .arg(printer, holder, time, strQueue);
    } else {
        notice.summary = QCoreApplication::translate("PrintJobHolds", "Printer not reachable");
        const QString problem = status.state == LoginFailed
            ? QCoreApplication::translate("ZarnVirtualUSB", "Incorrect username or password")
            : QCoreApplication::translate("ZarnVirtualUSB", "Offline");
        notice.body = QCoreApplication::translate("PrintJobHolds", "%1: %2. The job stays in %3.").arg(printer, problem, strQueue);
    }
    tell(notice);
}

void PrintJobHolds::ReleasedByUser(const QString &strIp)
{
    // Without jobs there is nothing to hold back from, and Idle would clear the mark anyway.
    auto it = servers.find(strIp);
    if (it == servers.end() || it->activeJobs == 0)
        return;
    it->userLetGo = true;
    it->takenForPrinting = false;
    // A pending wait is cancelled as well, or the device would come back by itself after the user
    // let it go.
    if (it->waitingWhenFree) {
        it->waitingWhenFree = false;
        ops.SetConnectWhenFree(strIp, false);
    }
}

int PrintJobHolds::PrintingJobs(const QString &strIp) const
{
    const auto it = servers.constFind(strIp);
    return it != servers.cend() && it->takenForPrinting ? it->activeJobs : 0;
}
