#pragma once
// The window's rows as commands reach them: what each row shows, and its operate button.

#include "app/cli/CommandMessages.h"

#include <QList>
#include <QString>

class ServerBoard
{
public:
    virtual ~ServerBoard() = default;

    // The added servers, from the top row down.
    virtual QList<ServerView> Servers() const = 0;
    // What a user does on the row of `address`: with `seconds` >= 0 first sets the row's
    // occupancy time to it, then clicks the row's operate button.
    virtual void ClickOperate(const QString &address, int seconds) = 0;
};
