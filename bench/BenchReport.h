#pragma once
// Shared output of the benchmark programs: every figure comes with the machine's
// core count and the command line that reproduces it.

#include <QString>
#include <QtGlobal>
#include <QStringList>

// "cores: 15" and "command: <argv...>".
void PrintBenchHeader(const QString &title, const QStringList &arguments);

// One aligned figure line: "  <name>: <value> <unit>".
void PrintFigure(const QString &name, double value, const QString &unit);

// Resident memory of this process in MB (VmRSS), or -1 when /proc is unreadable.
double ResidentMegabytes();

// User plus system CPU time of this process (every thread, no children) in ms.
double ProcessCpuMs();
// CPU time of the calling thread alone, in ms.
double ThreadCpuMs();

// A child of this process whose command name (as /proc shows it) is `name`; 0 when none.
qint64 ChildProcessId(const QString &name);

// The same two figures for another process, from /proc (CPU in clock ticks, so to 10 ms);
// -1 when it is gone.
double ResidentMegabytes(qint64 pid);
double ProcessCpuMs(qint64 pid);

// Debug trace lines off, as in a quiet installation; set before any logging.
void SilenceDebugLog();
