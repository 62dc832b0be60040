#pragma once
// The main window's servers as the command line reaches them: the window's own server
// operations, so a command does exactly what the user's click on that row does.

#include "app/cli/ServerBoard.h"

#include <functional>

class ServerOperations;

class WindowBoard : public ServerBoard
{
public:
    // `bringForward` shows the window in front.
    explicit WindowBoard(ServerOperations &operations, std::function<void()> bringForward = {});

    std::optional<QList<ServerView>> Servers() const override;
    void Take(const QString &address, int seconds) override;
    void GiveBack(const QString &address) override;
    void Link(const QString &address, const QString &queue) override;
    void BringForward() override;

private:
    ServerOperations &operations;
    const std::function<void()> bringForward;
};
