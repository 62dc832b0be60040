#pragma once
// Runs settings_write_probe in a child process whose session bus address leads
// nowhere, so no secret service can be reached, and reports how it ended.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtTest>

struct ProbeRun
{
    int exitCode = -1;
    QString output;
};

inline ProbeRun RunWriteProbeWithoutService(const QStringList &arguments, bool bUnsetBus)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (bUnsetBus)
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    else
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=/nonexistent/zarn-no-bus"));
    // Without a display no bus can be launched on demand either.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(ZARN_WRITE_PROBE), arguments);
    ProbeRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        run.output = QStringLiteral("probe did not finish");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAll());
    return run;
}
