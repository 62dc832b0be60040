#include "bench/BenchReport.h"

#include <QFile>
#include <QLoggingCategory>
#include <QThread>

#include <cstdio>
#include <sys/resource.h>

void PrintBenchHeader(const QString &title, const QStringList &arguments)
{
    std::printf("== %s\n", qPrintable(title));
    std::printf("cores: %d\n", QThread::idealThreadCount());
    std::printf("command: %s\n", qPrintable(arguments.join(QLatin1Char(' '))));
    std::fflush(stdout);
}

void PrintFigure(const QString &name, double value, const QString &unit)
{
    std::printf("  %-44s %10.2f %s\n", qPrintable(name + QLatin1Char(':')), value, qPrintable(unit));
    std::fflush(stdout);
}

double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void SilenceDebugLog()
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}
