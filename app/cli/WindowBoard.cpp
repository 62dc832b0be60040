#include "app/cli/WindowBoard.h"

#include "app/ServerOperations.h"

WindowBoard::WindowBoard(ServerOperations &serverOperations, std::function<void()> bringForwardWindow)
    : operations(serverOperations)
    , bringForward(std::move(bringForwardWindow))
{
}

void WindowBoard::BringForward()
{
    if (bringForward)
        bringForward();
}

std::optional<QList<ServerView>> WindowBoard::Servers() const
{
    const std::optional<std::vector<ServerStatus>> statuses = operations.Servers();
    if (!statuses)
        return std::nullopt;
    return QList<ServerView>(statuses->begin(), statuses->end());
}

// The dispatcher has checked the row's state; what the operations refuse besides (a click
// still waiting for its answer) the dispatcher's wait sees in the rows that follow.
void WindowBoard::Take(const QString &address, int seconds)
{
    operations.Take(address, seconds >= 0 ? seconds : ServerOperations::kRowTime);
}

void WindowBoard::Link(const QString &address, const QString &queue)
{
    operations.LinkPrintQueue(address, queue);
}

void WindowBoard::GiveBack(const QString &address)
{
    operations.GiveBack(address);
}
