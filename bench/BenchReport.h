#pragma once
// Shared output of the benchmark programs: every figure comes with the machine's
// core count and the command line that reproduces it.

#include <QString>
#include <QStringList>

// "cores: 15" and "command: <argv...>".
void PrintBenchHeader(const QString &title, const QStringList &arguments);

// One aligned figure line: "  <name>: <value> <unit>".
void PrintFigure(const QString &name, double value, const QString &unit);

// Resident memory of this process in MB (VmRSS), or -1 when /proc is unreadable.
double ResidentMegabytes();

// User plus system CPU time of this process (every thread, no children) in ms.
double ProcessCpuMs();

// Debug trace lines off, as in a quiet installation; set before any logging.
void SilenceDebugLog();
