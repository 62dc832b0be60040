#pragma once
// The program's command line: without arguments it opens the window; with them it is
// a command for the running window (see --help).

#include "app/cli/CommandMessages.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

struct ParsedCommandLine
{
    enum Outcome { Run, Help, Version, Usage };
    Outcome outcome = Usage;
    CommandRequest request;
    bool json = false;
    QString text; // the help or version text, or the usage error
};

class CommandLineOptions
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // `arguments` as the process got them, the program first.
    static ParsedCommandLine Parse(const QStringList &arguments);
};
