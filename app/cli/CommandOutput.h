#pragma once
// What a command prints: the list as a table, a line per carried-out command on
// standard output, and each failure as one line for standard error, in the user's
// language (translation context "CommandLine").

#include "app/cli/CommandMessages.h"

#include <QCoreApplication>
#include <QString>

class CommandOutput
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // The text of a failed response (without the program's name in front).
    static QString ErrorText(const CommandResponse &response);
    // What a successful response prints, every line ending in "\n".
    static QString DoneText(CommandKind kind, const CommandResponse &response);
    static QString ListText(const QList<ServerView> &servers);
    // The state as the row shows it, with what it waits for.
    static QString StateText(const ServerView &server);
    // The linked print queue, marked when the print system has no such queue; "-" without.
    static QString PrintQueueText(const ServerView &server);
};
