/*
 * Turns a request into calls on the ServerBoard and builds the answer from what the board shows
 * afterwards. Run sends each kind to its method; connects and disconnects call Take or GiveBack
 * where needed and end in Finish, which replies at once or polls Outcome on a timer until the goal
 * is reached, a row rules it out or the time is over. Between checks a row is known by its address
 * alone, and fresh views are fetched, because rows can change, disappear or be unavailable during
 * a wait.
 */
#include "app/cli/CommandDispatcher.h"

#include "app/cli/ServerBoard.h"
#include "app/cli/ServerMatch.h"

#include <QDeadlineTimer>
#include <QTimer>

namespace {

// Often enough that a wait ends soon after the window's one-second countdown attached.
constexpr int kWaitCheckMs = 200;

CommandResponse Failure(int exitCode, const QString &error, const QStringList &details,
                        const QList<ServerView> &servers = {})
{
    CommandResponse response;
    response.exitCode = exitCode;
    response.error = error;
    response.details = details;
    response.servers = servers;
    return response;
}

// Why a row in this state cannot be connected (or, for connect-only states, released).
CommandResponse Refusal(const ServerView &server)
{
    const QString label = ServerLabel(server);
    switch (server.state) {
    case Offline: return Failure(ExitRefused, QStringLiteral("offline"), {label}, {server});
    case LoginFailed: return Failure(ExitRefused, QStringLiteral("login-failed"), {label}, {server});
    case Busy: return Failure(ExitRefused, QStringLiteral("busy"), {label}, {server});
    // The holder's name and address follow the label, so the order of the details matters to
    // whoever words the message.
    case OccupiedByOther:
        return Failure(ExitRefused, QStringLiteral("held-by-other"), {label, server.holderName, server.holderAddress},
                       {server});
    // A disconnect of a Free row ends here: there is nothing of ours to release.
    default: return Failure(ExitRefused, QStringLiteral("not-connected-here"), {label}, {server});
    }
}

// Shown Offline, or still held here, while the server settles a release or has not told its
// state yet, or refused while its password is still to come: a connect that waits goes on
// waiting.
bool Settling(const ServerView &server)
{
    // There is no default label, so a compiler can warn about an Awaiting value left out; the
    // return below serves a value outside the enum.
    switch (server.awaiting) {
    case ServerView::Awaiting::Release:
    case ServerView::Awaiting::FirstAnswer:
    case ServerView::Awaiting::Password:
    case ServerView::Awaiting::KeyringUnlock: return true;
    case ServerView::Awaiting::Nothing:
    case ServerView::Awaiting::Request: return false;
    }
    return false;
}

// Why the row cannot be connected now.
CommandResponse ConnectRefusal(const ServerView &server)
{
    // What the row awaits is tested before its state, because a settling row can still show
    // Offline or OccupiedBySelf, and the state alone would give the wrong reason.
    if (server.awaiting == ServerView::Awaiting::Release)
        return Failure(ExitRefused, QStringLiteral("releasing"), {ServerLabel(server)}, {server});
    if (server.awaiting == ServerView::Awaiting::FirstAnswer)
        return Failure(ExitRefused, QStringLiteral("first-answer"), {ServerLabel(server)}, {server});
    if (server.awaiting == ServerView::Awaiting::Password)
        return Failure(ExitRefused, QStringLiteral("password"), {ServerLabel(server)}, {server});
    if (server.awaiting == ServerView::Awaiting::KeyringUnlock)
        return Failure(ExitRefused, QStringLiteral("keyring-unlock"), {ServerLabel(server)}, {server});
    return Refusal(server);
}

// No server, or more than one, goes by the name given.
CommandResponse NoMatch(const ServerMatch &match, const QString &target)
{
    return Failure(ExitUsage, match.ambiguous ? QStringLiteral("ambiguous-name") : QStringLiteral("unknown-name"),
                   QStringList{target} + match.candidates);
}

const ServerView *Find(const QList<ServerView> &servers, const QString &address)
{
    // The result points into the list passed in, so callers keep that list in a local variable for
    // as long as they use the pointer. An address that is gone gives nullptr.
    for (const ServerView &server : servers) {
        if (server.address == address)
            return &server;
    }
    return nullptr;
}

} // namespace

// The board is held by reference and has to outlive the dispatcher.
CommandDispatcher::CommandDispatcher(ServerBoard &serverBoard, QObject *parent)
    : QObject(parent)
    , board(serverBoard)
{
}

void CommandDispatcher::Run(const CommandRequest &request, QObject *context, const Reply &reply)
{
    // Handled before the servers are asked for, so the window comes forward even while it has no
    // list to give.
    if (request.kind == CommandKind::Show) {
        board.BringForward();
        reply(CommandResponse());
        return;
    }
    const std::optional<QList<ServerView>> servers = board.Servers();
    if (!servers) {
        // The window is inside a box that holds its servers: the command runs once it is closed.
        QTimer::singleShot(kWaitCheckMs, context, [=] { Run(request, context, reply); });
        // The lambda copied the request and the reply, so both survive this return. The time limit
        // is set in Finish and does not run yet.
        return;
    }
    switch (request.kind) {
    case CommandKind::List: {
        CommandResponse response;
        response.servers = *servers;
        reply(response);
        return;
    }
    case CommandKind::DisconnectAll: RunDisconnectAll(*servers, request, context, reply); return;
    case CommandKind::Connect:
    case CommandKind::Disconnect: RunOnOne(*servers, request, context, reply); return;
    case CommandKind::Link:
    case CommandKind::Unlink: RunLink(*servers, request, reply); return;
    case CommandKind::Show: return;
    }
}

void CommandDispatcher::RunLink(const QList<ServerView> &servers, const CommandRequest &request, const Reply &reply)
{
    const ServerMatch match = MatchServer(servers, request.target);
    if (match.index < 0)
        return reply(NoMatch(match, request.target));
    // Copied because the row is looked up again by address once the link has changed.
    const QString address = servers[match.index].address;
    // An empty queue removes the link. If the board has no list afterwards, or the row is gone,
    // the reply still goes out, without a server.
    board.Link(address, request.kind == CommandKind::Link ? request.queue : QString());
    CommandResponse response;
    const std::optional<QList<ServerView>> after = board.Servers();
    if (const ServerView *server = after ? Find(*after, address) : nullptr)
        response.servers = {*server};
    reply(response);
}

void CommandDispatcher::RunOnOne(const QList<ServerView> &servers, const CommandRequest &request, QObject *context,
                                 const Reply &reply)
{
    const ServerMatch match = MatchServer(servers, request.target);
    if (match.index < 0)
        return reply(NoMatch(match, request.target));
    const ServerView &server = servers[match.index];
    // Settling comes first because a row being released may still be OccupiedBySelf and would
    // otherwise pass as connected. With a wait nothing is taken here; the timer in Finish does it
    // when the row turns Free.
    if (request.kind == CommandKind::Connect) {
        // A device held here already needs no click (the button would release it); one
        // settling is taken once it is free, when the command waits.
        if (Settling(server)) {
            if (!request.wait)
                return reply(ConnectRefusal(server));
        } else if (server.state == Free) {
            board.Take(server.address, request.seconds);
        } else if (server.state != OccupiedBySelf) {
            return reply(Refusal(server));
        }
        Finish({server.address}, Goal::Attached, request, context, reply);
        return;
    }
    if (server.state != OccupiedBySelf)
        return reply(Refusal(server));
    board.GiveBack(server.address);
    Finish({server.address}, Goal::Released, request, context, reply);
}

void CommandDispatcher::RunDisconnectAll(const QList<ServerView> &servers, const CommandRequest &request,
                                         QObject *context, const Reply &reply)
{
    // With nothing held the list stays empty and Finish has no row to wait for, so releasing
    // nothing counts as done.
    QStringList held;
    for (const ServerView &server : servers) {
        if (server.state == OccupiedBySelf)
            held << server.address;
    }
    for (const QString &address : held)
        board.GiveBack(address);
    Finish(held, Goal::Released, request, context, reply);
}

void CommandDispatcher::Finish(const QStringList &addresses, Goal goal, const CommandRequest &request,
                               QObject *context, const Reply &reply)
{
    // Without a wait the answer shows the rows right after the call, which may be before the
    // server has reacted.
    if (!request.wait) {
        CommandResponse response;
        response.servers = ViewsOf(addresses);
        reply(response);
        return;
    }
    if (const std::optional<CommandResponse> outcome = Outcome(addresses, goal))
        return reply(*outcome);

    // The timer belongs to the connection, so a command that goes away ends its wait.
    auto *timer = new QTimer(context);
    const QDeadlineTimer deadline(qint64(request.timeoutSeconds) * 1000);
    // With `this` as receiver the connection also ends with the dispatcher. The captures are
    // copies, since the caller's request is gone by the time the timer fires.
    connect(timer, &QTimer::timeout, this, [=] {
        if (goal == Goal::Attached)
            TakeThoseFree(addresses, request.seconds);
        // Checked before the deadline, so a goal reached by the last tick still counts as success.
        std::optional<CommandResponse> outcome = Outcome(addresses, goal);
        if (!outcome && deadline.hasExpired()) {
            QStringList labels;
            for (const ServerView &server : ViewsOf(addresses))
                labels << ServerLabel(server);
            outcome = Failure(ExitRefused, QStringLiteral("timed-out"),
                              {labels.join(QStringLiteral(", ")), QString::number(request.timeoutSeconds)},
                              ViewsOf(addresses));
        }
        if (outcome) {
            // The timer is deleted later because its own signal is running, and stopped before the
            // reply so that no further tick can answer a second time.
            timer->deleteLater();
            timer->stop();
            reply(*outcome);
        }
    });
    timer->start(kWaitCheckMs);
}

std::optional<CommandResponse> CommandDispatcher::Outcome(const QStringList &addresses, Goal goal) const
{
    const std::optional<QList<ServerView>> current = board.Servers();
    // No list at the moment is no verdict: the wait goes on until the deadline.
    if (!current)
        return std::nullopt;
    const QList<ServerView> &servers = *current;
    // Once false it stays false, but the loop goes on, since a later row may be removed or refused
    // and end the wait.
    bool reached = true;
    for (const QString &address : addresses) {
        const ServerView *server = Find(servers, address);
        // The address stands in the details because no view is left to make a label from.
        if (!server)
            return Failure(ExitRefused, QStringLiteral("removed"), {address});
        if (goal == Goal::Released) {
            // Both must hold: the server no longer counts us as holder, and the device is detached
            // here.
            reached = reached && server->state != OccupiedBySelf && !server->attached;
            continue;
        }
        // Settling: taken once free; free: the request is on its way; held here: the USB
        // client is taking the device.
        if (Settling(*server)) {
            reached = false;
            continue;
        }
        if (server->state != Free && server->state != OccupiedBySelf)
            return ConnectRefusal(*server);
        reached = reached && server->state == OccupiedBySelf && server->attached;
    }
    if (!reached)
        return std::nullopt;
    CommandResponse response;
    response.servers = ViewsOf(addresses);
    return response;
}

void CommandDispatcher::TakeThoseFree(const QStringList &addresses, int seconds)
{
    const std::optional<QList<ServerView>> servers = board.Servers();
    for (const QString &address : addresses) {
        const ServerView *server = servers ? Find(*servers, address) : nullptr;
        // A row still awaiting its request is skipped. Otherwise a 30-second wait, with a tick
        // each 200 ms, could send about 150 requests.
        if (server && server->state == Free && server->awaiting == ServerView::Awaiting::Nothing)
            board.Take(address, seconds);
    }
}

QList<ServerView> CommandDispatcher::ViewsOf(const QStringList &addresses) const
{
    // Views come in the order of the addresses; those not found are left out, so the result can be
    // shorter.
    const QList<ServerView> servers = board.Servers().value_or(QList<ServerView>());
    QList<ServerView> views;
    for (const QString &address : addresses) {
        if (const ServerView *server = Find(servers, address))
            views << *server;
    }
    return views;
}
