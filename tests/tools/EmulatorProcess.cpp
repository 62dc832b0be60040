#include "EmulatorProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUdpSocket>

#include <memory>
#include <vector>

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kAnswerTimeoutMs = 5000;

// The lowest port the system hands out by itself (to a socket bound to port 0, or sending
// unbound). A port below it is taken only by asking for it by number.
quint16 FirstEphemeralPort()
{
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    bool ok = false;
    const int first = range.open(QIODevice::ReadOnly) ? range.readAll().simplified().split(' ').value(0).toInt(&ok) : 0;
    return ok && first > 2048 ? quint16(first) : quint16(32768);
}

// A port free on every address, from below the system's own range: a port it hands out
// could be taken again by any socket sending before the emulator binds it (the window's
// sending socket included). Tries random ports until one binds on all addresses.
template <typename Socket, typename Bind>
quint16 FreePort(const QList<QHostAddress> &addresses, Bind bind)
{
    const quint16 below = FirstEphemeralPort();
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = quint16(QRandomGenerator::global()->bounded(1024, int(below)));
        std::vector<std::unique_ptr<Socket>> held;
        bool allFree = true;
        for (int i = 0; i < addresses.size() && allFree; ++i) {
            held.push_back(std::make_unique<Socket>());
            allFree = bind(*held.back(), addresses.at(i), port);
        }
        if (allFree)
            return port;
    }
    return 0;
}

} // namespace

quint16 FreeUdpPort(const QList<QHostAddress> &addresses)
{
    // Without sharing, the bind fails while any socket holds the port (on the wildcard
    // address: on any address).
    return FreePort<QUdpSocket>(addresses, [](QUdpSocket &s, const QHostAddress &a, quint16 p) {
        return s.bind(a, p, QAbstractSocket::DontShareAddress);
    });
}

quint16 FreeTcpPort(const QList<QHostAddress> &addresses)
{
    return FreePort<QTcpServer>(addresses, [](QTcpServer &s, const QHostAddress &a, quint16 p) { return s.listen(a, p); });
}

EmulatorProcess::EmulatorProcess()
{
    process.setProgram(QStringLiteral(ZARN_EMULATOR_PATH));
}

EmulatorProcess::~EmulatorProcess()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kAnswerTimeoutMs);
    }
}

QString EmulatorProcess::Start(const QByteArray &configJson, const EmulatorPorts &ports, const QStringList &extraArguments)
{
    const QString path = dir.filePath(QStringLiteral("emulator.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(configJson) != configJson.size())
        return QStringLiteral("cannot write %1").arg(path);
    file.close();
    process.setArguments(QStringList{QStringLiteral("--config"), path,
                           QStringLiteral("--server-port"), QString::number(ports.server),
                           QStringLiteral("--client-port"), QString::number(ports.client),
                           QStringLiteral("--hub-port"), QString::number(ports.hub)}
                           + extraArguments);
    process.start();
    if (!process.waitForStarted(kStartTimeoutMs))
        return QStringLiteral("cannot start the emulator: %1").arg(process.errorString());
    const QString ready = ReadLine(kStartTimeoutMs);
    if (!ready.startsWith(QLatin1String("READY")))
        return QStringLiteral("no READY line, got \"%1\"; stderr: %2").arg(ready, QString::fromUtf8(StandardError()));
    return {};
}

QString EmulatorProcess::ReadLine(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return {};
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return QString::fromUtf8(process.readLine()).trimmed();
}

QString EmulatorProcess::Control(const QString &command)
{
    process.write(command.toUtf8() + '\n');
    return ReadLine(kAnswerTimeoutMs);
}

bool EmulatorProcess::Quit()
{
    if (Control(QStringLiteral("quit")) != QLatin1String("BYE"))
        return false;
    return process.waitForFinished(kAnswerTimeoutMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

QByteArray EmulatorProcess::StandardError()
{
    errorOutput += process.readAllStandardError();
    return errorOutput;
}

EmulatorRun RunEmulator(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZARN_EMULATOR_PATH), arguments);
    process.closeWriteChannel();
    EmulatorRun run;
    run.finished = process.waitForFinished(kStartTimeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(kAnswerTimeoutMs);
    }
    run.exitCode = process.exitCode();
    run.standardError = QString::fromUtf8(process.readAllStandardError());
    return run;
}
