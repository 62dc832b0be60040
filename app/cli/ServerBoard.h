#pragma once
// The window's servers as commands reach them: what each row shows, and the operations
// a user's click on a row runs.

#include "app/cli/CommandMessages.h"

#include <QList>
#include <QString>

#include <optional>

class ServerBoard
{
public:
    virtual ~ServerBoard() = default;

    // The added servers, from the top row down; nullopt while the window cannot tell now
    // (its registry is held further up the stack, inside a box): ask again shortly.
    virtual std::optional<QList<ServerView>> Servers() const = 0;
    // Requests the device of `address`; with `seconds` >= 0 that becomes its occupancy
    // time first, as the user's choice on the row would.
    virtual void Take(const QString &address, int seconds) = 0;
    // Asks the server of `address` to take its device back from this computer.
    virtual void GiveBack(const QString &address) = 0;
    // Links the server of `address` to a print queue; an empty one unlinks it.
    virtual void Link(const QString &address, const QString &queue) = 0;
    // Shows the window in front, hidden in the notification area or not; a board without
    // a window does nothing.
    virtual void BringForward() {}
};
