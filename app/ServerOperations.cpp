/*
 * Carries out actions on a server's row and reports the state of the rows. A public operation
 * tries the registry lock, looks the server up with Find and hands record and row to a helper,
 * which checks the state, sends through the host and marks the row as waiting. ReplySeen closes
 * the circle: it feeds a new state to the connect-when-free rules, which may call for a request,
 * and keeps the two sets by which AwaitingOf tells Offline rows apart. It takes no lock itself,
 * since SetConnectWhenFree calls it with the lock held.
 */
#include "app/ServerOperations.h"

#include "app/ConnectWhenFree.h"
#include "core/ActionCode.h"
#include "core/DeviceRegistry.h"
#include "core/ZarnLog.h"
#include "devices/DeviceTableView.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSignalBlocker>
#include <QSpinBox>

#include <map>
#include <mutex>

namespace {

// The texts a waiting row's button shows, in the window's translation context.
QString RequestingText()
{
    return QCoreApplication::translate("ZarnVirtualUSB", "Requesting…");
}

QString ReleasingText()
{
    return QCoreApplication::translate("ZarnVirtualUSB", "Releasing…");
}

} // namespace

ServerOperations::ServerOperations(DeviceRegistry &mapInfo, QMutex &mapMutex, DeviceTableView &table,
                                   ConnectWhenFree &connectWhenFree, OperationsHost &operationsHost)
    : registry(mapInfo)
    , registryLock(mapMutex)
    , tableView(table)
    , whenFree(connectWhenFree)
    , host(operationsHost)
{
}

// A record that is returned always has a row: without one the pointer is cleared. A waiting row
// keeps its record and only sets the refusal, so SetConnectWhenFree and LinkPrintQueue can still
// work on it while the row's actions are refused.
ServerOperations::Target ServerOperations::Find(const QString &strIp) const
{
    Target target;
    target.record = registry.find(strIp);
    target.row = target.record && target.record->saved ? tableView.RowOfIp(strIp) : -1;
    if (target.row < 0) {
        target.record = nullptr;
        target.refusal = Result::UnknownServer;
    } else if (tableView.IsWaiting(target.row)) {
        target.refusal = Result::Waiting;
    }
    return target;
}

// Free would land in the default; the callers here deal with it before they ask.
ServerOperations::Result ServerOperations::StateRefusal(int state)
{
    switch (state) {
    case Offline: return Result::Offline;
    case LoginFailed: return Result::LoginFailed;
    case Busy: return Result::Busy;
    case OccupiedByOther: return Result::HeldByOther;
    case OccupiedBySelf: return Result::HeldHere;
    default: return Result::NotHeldHere;
    }
}

// A row without a time box leaves the record's time as it was.
void ServerOperations::TakeRowTime(DeviceInfo &record, int row)
{
    if (const QSpinBox *spinBox = tableView.SpinBoxAt(row))
        record.time = QString::number(spinBox->value());
}

// ForceDisconnect shows the releasing text too.
void ServerOperations::Send(int iAction, DeviceInfo &record, int row)
{
    host.SendUdp(iAction, record);
    // The button stays disabled, saying what it waits for, until the answer redraws the row.
    tableView.ShowWaiting(row, iAction == Request ? RequestingText() : ReleasingText(), host.NowMs());
}

ServerOperations::Result ServerOperations::TakeAt(DeviceInfo &record, int row, int seconds)
{
    if (record.state != Free)
        return StateRefusal(record.state);
    // The wish goes into the box first and is read back from it below, so the record gets what the
    // box accepts: with a maximum of 60, a wish for 90 is stored as 60.
    if (seconds != kRowTime) {
        if (QSpinBox *spinBox = tableView.SpinBoxAt(row)) {
            // The box sends no valueChanged for this, so the tooltip and the host are told
            // directly.
            const QSignalBlocker quiet(spinBox);
            spinBox->setValue(seconds);
        }
        tableView.ShowConnectToolTip(row);
    }
    TakeRowTime(record, row);
    if (seconds != kRowTime)
        host.TimeChosen(record);
    Send(Request, record, row);
    return Result::Done;
}

ServerOperations::Result ServerOperations::GiveBackAt(DeviceInfo &record, int row)
{
    if (record.state != OccupiedBySelf)
        return Result::NotHeldHere;
    // The host knows of the release before the request leaves, so the answer cannot come first.
    host.ReleasedByUser(record.ip);
    Send(Disconnect, record, row);
    return Result::Done;
}

// Free and OccupiedBySelf are answered here, because StateRefusal words them for a take or a
// release; the rest, such as Offline, keep their own reason.
ServerOperations::Result ServerOperations::ForceFreeAt(DeviceInfo &record, int row)
{
    if (record.state != OccupiedByOther)
        return record.state == Free || record.state == OccupiedBySelf ? Result::NotHeldByOther
                                                                       : StateRefusal(record.state);
    Send(ForceDisconnect, record, row);
    return Result::Done;
}

// Trying the lock instead of waiting for it matters on the GUI thread: a holder further up the
// same stack could not let go while this call blocked. The lock is held until the action has
// returned.
template<typename Action>
ServerOperations::Result ServerOperations::OnServer(const QString &strIp, Action action)
{
    const std::unique_lock<QMutex> lock(registryLock, std::try_to_lock);
    if (!lock.owns_lock())
        return Result::RegistryBusy;
    const Target target = Find(strIp);
    if (!target.record || target.refusal != Result::Done)
        return target.refusal;
    return action(*target.record, target.row);
}

ServerOperations::Result ServerOperations::Take(const QString &strIp, int seconds)
{
    return OnServer(strIp, [this, seconds](DeviceInfo &record, int row) { return TakeAt(record, row, seconds); });
}

ServerOperations::Result ServerOperations::GiveBack(const QString &strIp)
{
    return OnServer(strIp, [this](DeviceInfo &record, int row) { return GiveBackAt(record, row); });
}

ServerOperations::Result ServerOperations::ForceFree(const QString &strIp)
{
    return OnServer(strIp, [this](DeviceInfo &record, int row) { return ForceFreeAt(record, row); });
}

// Does not go through OnServer, which would refuse a row that still waits for an answer; such a
// row can be armed as well. Done means that the wait is set or cancelled, not that the device is
// held.
ServerOperations::Result ServerOperations::SetConnectWhenFree(const QString &strIp, bool wanted)
{
    const std::unique_lock<QMutex> lock(registryLock, std::try_to_lock);
    if (!lock.owns_lock())
        return Result::RegistryBusy;
    const Target target = Find(strIp);
    if (!target.record) {
        // A server that is gone keeps no wait, whatever was wanted.
        whenFree.Cancel(strIp);
        return target.refusal;
    }
    ZINFO() << "Connect when free" << strIp << (wanted ? "on" : "off");
    tableView.SetWaitChecked(target.row, wanted);
    if (!wanted) {
        whenFree.Cancel(strIp);
        return Result::Done;
    }
    // Must come before ReplySeen, which does nothing more for an address that is not on.
    whenFree.Arm(strIp);
    // Free now, and no click of its row on the way: no need to wait for the next reply.
    if (target.refusal == Result::Done && target.record->state == Free)
        ReplySeen(strIp);
    return Result::Done;
}

// Takes the lock itself rather than through OnServer, because the failed login has to release it
// midway.
ServerOperations::Result ServerOperations::Operate(const QString &strIp)
{
    std::unique_lock<QMutex> lock(registryLock, std::try_to_lock);
    if (!lock.owns_lock())
        return Result::RegistryBusy;
    const Target target = Find(strIp);
    if (!target.record || target.refusal != Result::Done)
        return target.refusal;
    DeviceInfo &record = *target.record;
    // The click stores the row's time whatever the state.
    TakeRowTime(record, target.row);
    switch (record.state) {
    case Free: return TakeAt(record, target.row, kRowTime);
    case OccupiedBySelf: return GiveBackAt(record, target.row);
    case OccupiedByOther: return ForceFreeAt(record, target.row);
    case LoginFailed:
        // Nothing can be taken before the server accepts the account: let the user fix it.
        // The dialog runs an event loop, so the lock goes first.
        lock.unlock();
        // Nothing guards the record from here on, so only the row number is used.
        host.EditServerAt(target.row);
        return Result::LoginFailed;
    default: return StateRefusal(record.state);
    }
}

void ServerOperations::ReplySeen(const QString &strIp)
{
    // A server that goes Offline stays in the answered set: having told its state once, it is
    // later read as releasing, not as awaiting its first answer.
    DeviceInfo *record = registry.find(strIp);
    if (record && record->state != Offline) {
        answered.insert(strIp);
        silent.remove(strIp);
    } else if (record) {
        // The poll marks a silent server Offline with its query still unanswered; a reply
        // that makes it Offline (a release, a login) has answered.
        if (record->awaitingReply)
            silent.insert(strIp);
        else
            silent.remove(strIp);
    }
    if (!whenFree.IsOn(strIp))
        return;
    // A wait cannot outlive its record or its row.
    const int row = record ? tableView.RowOfIp(strIp) : -1;
    if (row < 0) {
        whenFree.Cancel(strIp);
        return;
    }
    // Next moves the address between its sets as it answers, so it is called just once for a state
    // seen.
    switch (whenFree.Next(strIp, record->state)) {
    case ConnectWhenFree::Step::Request:
        // The time is read as the request goes out, so a change made during the wait counts.
        TakeRowTime(*record, row);
        Send(Request, *record, row);
        break;
    case ConnectWhenFree::Step::Granted:
        tableView.SetWaitChecked(row, false);
        host.GrantedWhenFree(*record);
        break;
    // After a lost race the rules have armed the server again; the row's check mark stays on.
    case ConnectWhenFree::Step::LostRace:
    case ConnectWhenFree::Step::Nothing: break;
    }
}

// Without this, a server added again under the same address would count as answered, and its
// Offline row would show a release instead of a first answer awaited.
void ServerOperations::Forget(const QString &strIp)
{
    whenFree.Cancel(strIp);
    answered.remove(strIp);
    silent.remove(strIp);
}

// The order decides: a click under way comes before a password wait, and that before the reading
// of an Offline row. A waiting row that is Free can only await a take; in other states it awaits a
// release.
ServerStatus::Awaiting ServerOperations::AwaitingOf(const DeviceInfo &record, int row) const
{
    if (tableView.IsWaiting(row))
        return record.state == Free ? ServerStatus::Awaiting::Request : ServerStatus::Awaiting::Release;
    switch (record.passwordWait) {
    case PasswordWait::Store: return ServerStatus::Awaiting::Password;
    case PasswordWait::Unlock: return ServerStatus::Awaiting::KeyringUnlock;
    case PasswordWait::None: break;
    }
    // Silent wins over answered, as an address can be in both. An Offline server in neither set
    // gives FirstAnswer, one only in answered gives Release.
    if (record.state != Offline || silent.contains(record.ip))
        return ServerStatus::Awaiting::Nothing;
    return answered.contains(record.ip) ? ServerStatus::Awaiting::Release : ServerStatus::Awaiting::FirstAnswer;
}

// A waiting row is not refused, since the link asks nothing of the server. The record changes
// before the host is told, so the host sees the new queue.
ServerOperations::Result ServerOperations::LinkPrintQueue(const QString &strIp, const QString &strQueue)
{
    const std::unique_lock<QMutex> lock(registryLock, std::try_to_lock);
    if (!lock.owns_lock())
        return Result::RegistryBusy;
    const Target target = Find(strIp);
    if (!target.record)
        return Result::UnknownServer;
    target.record->printQueue = strQueue;
    host.PrintQueueLinked(*target.record);
    return Result::Done;
}

std::optional<std::vector<ServerStatus>> ServerOperations::Servers() const
{
    const std::unique_lock<QMutex> lock(registryLock, std::try_to_lock);
    if (!lock.owns_lock())
        return std::nullopt;
    // Keyed by row, the map sorts what the registry yields in its own order: rows 2, 0, 1 come out
    // as 0, 1, 2.
    std::map<int, ServerStatus> byRow;
    for (const auto &[address, record] : registry) {
        // Records that are not saved or have no row are left out.
        const int row = record.saved ? tableView.RowOfIp(address) : -1;
        if (row < 0)
            continue;
        ServerStatus server;
        server.name = record.device;
        server.address = record.ip;
        server.state = record.state;
        server.attached = record.attached;
        server.connectWhenFree = whenFree.IsOn(address);
        server.awaiting = AwaitingOf(record, row);
        server.printQueue = record.printQueue;
        server.printQueueMissing = !record.printQueue.isEmpty() && host.PrintQueueMissing(record.printQueue);
        // In other states the holder and time fields keep their defaults.
        if (record.state == OccupiedBySelf || record.state == OccupiedByOther) {
            server.holderName = record.occupiedCpuName;
            server.holderAddress = record.occupiedIp;
            server.unlimited = record.state == OccupiedBySelf ? record.selfUnlimited : record.otherUnlimited;
            if (!server.unlimited) {
                // Stays unset when the table knows no time; a count that has run past its end,
                // such as -3, is given as 0.
                if (const std::optional<int> left = tableView.SecondsLeftAt(row))
                    server.secondsLeft = qMax(0, *left);
            }
        }
        byRow.emplace(row, server);
    }
    std::vector<ServerStatus> servers;
    servers.reserve(byRow.size());
    for (auto &entry : byRow)
        servers.push_back(std::move(entry.second));
    return servers;
}
