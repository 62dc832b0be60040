#pragma once
// Carries out one command on the window's rows, the way a user would: a command is
// refused when the row's state offers no button for it; otherwise the row's operation
// runs. A waiting command is answered once the devices are attached (or released)
// here, once a row shows that the server refused, or when its time limit is over.

#include "app/cli/CommandMessages.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class ServerBoard;

class CommandDispatcher : public QObject
{
    Q_OBJECT

public:
    using Reply = std::function<void(const CommandResponse &)>;

    explicit CommandDispatcher(ServerBoard &board, QObject *parent = nullptr);

    // Calls `reply` exactly once, at once or when the wait ends; a wait ends without a
    // reply when `context` (the command's connection) goes first.
    void Run(const CommandRequest &request, QObject *context, const Reply &reply);

private:
    enum class Goal { Attached, Released };

    void RunOnOne(const QList<ServerView> &servers, const CommandRequest &request, QObject *context,
                  const Reply &reply);
    // Links or unlinks a print queue; answers with the server as it is then.
    void RunLink(const QList<ServerView> &servers, const CommandRequest &request, const Reply &reply);
    void RunDisconnectAll(const QList<ServerView> &servers, const CommandRequest &request, QObject *context,
                          const Reply &reply);
    void Finish(const QStringList &addresses, Goal goal, const CommandRequest &request, QObject *context,
                const Reply &reply);
    // The answer once every row has reached the goal or one cannot any more; nullopt while waiting.
    std::optional<CommandResponse> Outcome(const QStringList &addresses, Goal goal) const;
    QList<ServerView> ViewsOf(const QStringList &addresses) const;
    // A connect that waits requests each of its servers found free with no request on the way
    // (one that settled after a release, or whose request was lost).
    void TakeThoseFree(const QStringList &addresses, int seconds);

    ServerBoard &board;
};
