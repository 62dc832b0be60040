#pragma once
// The main window's rows as the command line reaches them: the texts and countdown a
// row shows, and its own time box and operate button, so a command does exactly what
// the user's click on that row does.

#include "app/cli/ServerBoard.h"

class ZarnVirtualUSB;

class WindowBoard : public ServerBoard
{
public:
    explicit WindowBoard(ZarnVirtualUSB &window);

    QList<ServerView> Servers() const override;
    void ClickOperate(const QString &address, int seconds) override;

private:
    ZarnVirtualUSB &window;
};
