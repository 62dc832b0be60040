#include "app/cli/WindowBoard.h"

#include "app/ServerOperations.h"

WindowBoard::WindowBoard(ServerOperations &serverOperations)
    : operations(serverOperations)
{
}

std::optional<QList<ServerView>> WindowBoard::Servers() const
{
    const std::optional<std::vector<ServerStatus>> statuses = operations.Servers();
    if (!statuses)
        return std::nullopt;
    QList<ServerView> servers;
    servers.reserve(int(statuses->size()));
    for (const ServerStatus &status : *statuses) {
        ServerView server;
        server.name = status.name;
        server.address = status.address;
        server.state = status.state;
        server.holderName = status.holderName;
        server.holderAddress = status.holderAddress;
        server.secondsLeft = status.secondsLeft;
        server.unlimited = status.unlimited;
        server.attached = status.attached;
        servers << server;
    }
    return servers;
}

// The dispatcher has checked the row's state; what the operations refuse besides (a click
// still waiting for its answer) the dispatcher's wait sees in the rows that follow.
void WindowBoard::Take(const QString &address, int seconds)
{
    operations.Take(address, seconds >= 0 ? seconds : ServerOperations::kRowTime);
}

void WindowBoard::GiveBack(const QString &address)
{
    operations.GiveBack(address);
}
