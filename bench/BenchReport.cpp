/*
 * Prints benchmark figures and reads the memory and CPU use behind them. Figures for this process
 * come from getrusage and the thread clock, or from /proc for its memory; those for another
 * process come from /proc alone. A benchmark finds a child with ChildProcessId and passes the
 * result to the overloads that take a pid.
 */
#include "bench/BenchReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

void PrintBenchHeader(const QString &title, const QStringList &arguments)
{
    std::printf("== %s\n", qPrintable(title));
    std::printf("cores: %d\n", QThread::idealThreadCount());
    std::printf("command: %s\n", qPrintable(arguments.join(QLatin1Char(' '))));
    // Flushed at once, so the lines appear in time even when the output goes to a file or pipe.
    std::fflush(stdout);
}

void PrintFigure(const QString &name, double value, const QString &unit)
{
    std::printf("  %-44s %10.2f %s\n", qPrintable(name + QLatin1Char(':')), value, qPrintable(unit));
    std::fflush(stdout);
}

namespace {

double ResidentMegabytesIn(const QString &statusPath)
{
    QFile status(statusPath);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel gives the value in kB: "VmRSS:   51200 kB" yields 51200 and so 50 MB.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// The fields of /proc/<pid>/stat after the command name, which may hold spaces: field 3
// (the state) is the first.
QList<QByteArray> StatFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The last ')' is searched because the name may contain one itself. Skipping it and the space
    // after it puts field n at index n - 3.
    const int nameEnd = text.lastIndexOf(')');
    return nameEnd < 0 ? QList<QByteArray>() : text.mid(nameEnd + 2).split(' ');
}

} // namespace

double ResidentMegabytes()
{
    return ResidentMegabytesIn(QStringLiteral("/proc/self/status"));
}

double ResidentMegabytes(qint64 pid)
{
    return ResidentMegabytesIn(QStringLiteral("/proc/%1/status").arg(pid));
}

qint64 ChildProcessId(const QString &name)
{
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        // The kernel cuts this name to 15 characters, so a longer `name` finds nothing.
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // Field 4 is the parent.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.toLocal8Bit()
            && StatFields(pid).value(1).toLongLong() == self)
            return pid;
    }
    return 0;
}

double ProcessCpuMs(qint64 pid)
{
    // Fields 14 and 15: user and system time in clock ticks.
    const QList<QByteArray> fields = StatFields(pid);
    // Index 12 is the last one read; a process that is gone gives an empty list and ends here.
    if (fields.size() < 13)
        return -1;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();
    // At 100 ticks a second, 250 ticks are 2500 ms.
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

void SilenceDebugLog()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}
