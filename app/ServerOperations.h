#pragma once
// What can be done with an added server, for every caller alike: the rows' buttons, the
// command line, the print-queue watcher and the tray menu. Each operation makes the same
// checks the row's button makes (a click still waiting for its answer, a state that offers
// no such action), sends the request, shows on the row what it waits for, and says whether
// it was done or why not. GUI thread only, like the window that holds it.

#include "core/DeviceInfo.h"
#include "core/ServerStatus.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class ConnectWhenFree;
class DeviceRegistry;
class DeviceTableView;
class QMutex;

// What the operations need from the window around them.
class OperationsHost
{
public:
    virtual ~OperationsHost() = default;

    virtual void SendUdp(int iAction, const DeviceInfo &info) = 0;
    // The server's occupancy time was chosen anew: its group is written.
    virtual void TimeChosen(DeviceInfo &info) = 0;
    // This computer asked for the device back: its end is no news to the user.
    virtual void ReleasedByUser(const QString &strIp) = 0;
    // Set Info for the server of a row (runs a dialog).
    virtual void EditServerAt(int row) = 0;
    // A server waited for with "Connect when free" is now held here.
    virtual void GrantedWhenFree(const DeviceInfo &info) = 0;
    // The server's print queue link changed: its group is written.
    virtual void PrintQueueLinked(DeviceInfo &info) = 0;
    // The print system answered and has no queue of this name.
    virtual bool PrintQueueMissing(const QString &strQueue) const = 0;
    // Any steady clock, for the rows' waits.
    virtual qint64 NowMs() const = 0;
};

class ServerOperations
{
public:
    enum class Result {
        Done,
        UnknownServer, // no added server has this address
        Waiting,       // an earlier request for it still waits for the server's answer
        RegistryBusy,  // the registry is held further up the stack (inside a box): try again
        Offline,
        LoginFailed,
        Busy,
        HeldByOther,
        HeldHere,      // taking a device this computer holds already
        NotHeldHere,   // giving back a device this computer does not hold
        NotHeldByOther // forcing free a device no other computer holds
    };

    // Take's time: the row's own occupancy time, or no limit.
    static constexpr int kRowTime = -1;
    static constexpr int kWithoutLimit = 0;

    ServerOperations(DeviceRegistry &mapInfo, QMutex &mapMutex, DeviceTableView &table,
                     ConnectWhenFree &connectWhenFree, OperationsHost &host);

    // Requests the device for `seconds` (kRowTime: the row's time; any other value
    // becomes the row's time, as if the user had chosen it).
    Result Take(const QString &strIp, int seconds = kRowTime);
    // Asks the server to take the device back from this computer.
    Result GiveBack(const QString &strIp);
    // Frees the device from the computer that holds it (that computer is told so).
    Result ForceFree(const QString &strIp);
    // Takes the device as soon as it is free: at once when it is free now, else once a
    // reply shows it free; `wanted` false cancels the wait.
    Result SetConnectWhenFree(const QString &strIp, bool wanted);
    // What the row's own button does in the server's state: take, give back or force free;
    // with a failed login it opens Set Info instead, so the user can fix the account.
    Result Operate(const QString &strIp);

    // Links the server to a print queue (empty: none), as its Set Info would.
    Result LinkPrintQueue(const QString &strIp, const QString &strQueue);

    // Runs after each redraw of a row by a reply or a poll, possibly with the registry lock
    // held (it only sends and tells, as the reply handler itself does): a server waited for
    // is requested, and what an Offline row waits for is noted.
    void ReplySeen(const QString &strIp);
    // The server was deleted: nothing is kept for it.
    void Forget(const QString &strIp);

    // The added servers from the top row down, read under the registry lock; nullopt while
    // the lock is held further up the stack.
    std::optional<std::vector<ServerStatus>> Servers() const;

private:
    // The server's record with its row, or why there is none.
    struct Target
    {
        DeviceInfo *record = nullptr;
        int row = -1;
        Result refusal = Result::Done;
    };
    Target Find(const QString &strIp) const;
    // Runs action(record, row) under the registry lock on a server that has a row and
    // waits for no answer; else says why not.
    template<typename Action>
    Result OnServer(const QString &strIp, Action action);
    static Result StateRefusal(int state);
    void Send(int iAction, DeviceInfo &record, int row);
    // The row's time box into the record, as a click on the row does.
    void TakeRowTime(DeviceInfo &record, int row);
    Result TakeAt(DeviceInfo &record, int row, int seconds);
    Result GiveBackAt(DeviceInfo &record, int row);
    Result ForceFreeAt(DeviceInfo &record, int row);
    ServerStatus::Awaiting AwaitingOf(const DeviceInfo &record, int row) const;

    DeviceRegistry &registry;
    QMutex &registryLock;
    DeviceTableView &tableView;
    ConnectWhenFree &whenFree;
    OperationsHost &host;
    // Servers that have told their state since they were added, and those whose last
    // query went unanswered: an Offline row is a release settling, a first answer awaited,
    // or a server that does not answer.
    QSet<QString> answered;
    QSet<QString> silent;
};
