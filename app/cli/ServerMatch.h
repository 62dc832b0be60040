#pragma once
// Which row a command means. A row's address always picks that row (addresses are
// unique); otherwise the name must be exactly one row's server name.

#include "app/cli/CommandMessages.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ServerMatch
{
    int index = -1;         // the row in the list, or -1
    bool ambiguous = false; // several rows carry the name
    QStringList candidates; // "name (address)" of the rows the name could mean, or of every row
};

ServerMatch MatchServer(const QList<ServerView> &servers, const QString &nameOrAddress);

// "name (address)", the form candidates and messages name a row in.
QString ServerLabel(const ServerView &server);
