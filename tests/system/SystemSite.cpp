/*
 * Connects a test program to its surroundings: settings come from environment variables, commands
 * go over a local socket or a pipe transport, and events between computers are marker files in a
 * shared folder. The functions keep no state between calls; what they need comes in as arguments
 * or in a SystemSite. Failures come back as empty strings, -1 or false, so callers must check the
 * results.
 */
#include "tests/system/SystemSite.h"

#include "usbclient/FifoPipeTransport_posix.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QtTest>

#include <algorithm>

SystemSite SystemSite::FromEnvironment()
{
    SystemSite site;
    site.localIp = qEnvironmentVariable("ZARN_LOCAL_IP");
    site.emulatorSocket = qEnvironmentVariable("ZARN_EMULATOR_CONTROL");
    site.emulatorLog = qEnvironmentVariable("ZARN_EMULATOR_LOG");
    site.syncDir = qEnvironmentVariable("ZARN_SYNC_DIR");
    // Skipping empty parts makes an unset or blank variable an empty list, which Missing() relies
    // on; a plain split would give one empty entry.
    site.servers = qEnvironmentVariable("ZARN_SERVERS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return site;
}

QStringList SystemSite::Missing() const
{
    QStringList missing;
    if (localIp.isEmpty())
        missing << QStringLiteral("ZARN_LOCAL_IP");
    if (emulatorSocket.isEmpty())
        missing << QStringLiteral("ZARN_EMULATOR_CONTROL");
    if (emulatorLog.isEmpty())
        missing << QStringLiteral("ZARN_EMULATOR_LOG");
    if (syncDir.isEmpty())
        missing << QStringLiteral("ZARN_SYNC_DIR");
    if (servers.isEmpty())
        missing << QStringLiteral("ZARN_SERVERS");
    return missing;
}

QString EmulatorCommand(const QString &socketPath, const QString &command)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // Connecting, writing and reading each have their own 3 s limit, so a slow call can take
    // longer than 3 s in total. The blocking waits need no running event loop.
    if (!socket.waitForConnected(3000))
        return QString();
    socket.write(command.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(3000))
        return QString();
    QElapsedTimer clock;
    clock.start();
    // Data may arrive in pieces, so it waits in short steps until a whole line is there or the
    // time is up.
    while (!socket.canReadLine() && clock.elapsed() < 3000)
        socket.waitForReadyRead(100);
    return QString::fromUtf8(socket.readLine()).trimmed();
}

QString StateField(const QString &stateLine, const QString &key)
{
    // The leading blank stops a key from matching the end of a longer one. In "STATE x user=a
    // cpu=My PC", " user=" starts at 7, the value at 13, and the next blank at 14 gives "a"; "cpu"
    // takes the rest, "My PC".
    const QString marker = QLatin1Char(' ') + key + QLatin1Char('=');
    const int start = stateLine.indexOf(marker);
    if (start < 0)
        return QString();
    const int valueStart = start + marker.size();
    if (key == QLatin1String("cpu"))
        return stateLine.mid(valueStart);
    const int end = stateLine.indexOf(QLatin1Char(' '), valueStart);
    // Without a following blank the length -1 takes everything to the end. An absent key and an
    // empty value both give an empty string.
    return stateLine.mid(valueStart, end < 0 ? -1 : end - valueStart);
}

QString UsbClientCommand(const QString &command)
{
    // The same channel the window uses; the GUI thread is ours while we ask, so the
    // window never talks to the client at the same time.
    QString reply;
    auto transport = std::make_shared<FifoPipeTransport>();
    const int fd = transport->Open();
    if (fd < 0)
        return QString();
    const QByteArray bytes = command.toLatin1();
    if (transport->Write(fd, std::string(bytes.constData(), bytes.size())) > 0) {
        char buffer[PipeTransport::kReplyCapacity];
        // One read of at most kReplyCapacity bytes; the reply is built from the byte count and
        // needs no terminating zero.
        const int count = transport->Read(fd, buffer, sizeof buffer);
        if (count > 0)
            reply = QString::fromLatin1(buffer, count);
    }
    // Reached after a failed write or read as well, so an opened descriptor is closed on each
    // path.
    transport->Close(fd);
    return reply;
}

int CountLogLines(const QString &logPath, const QStringList &parts)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Parts may appear in any order, but all in the same line. For "a b\nb\n" the part "b"
        // gives 2; an empty list matches every piece, also the empty one after the last newline,
        // and gives 3.
        if (std::all_of(parts.begin(), parts.end(), [&line](const QString &part) { return line.contains(part); }))
            ++count;
    }
    return count;
}

void Signal(const SystemSite &site, const QString &name)
{
    // The file's existence is the whole message; it stays empty and is closed on return. Nothing
    // here removes it, so a reused name satisfies a later wait at once.
    QFile marker(QDir(site.syncDir).filePath(name));
    marker.open(QIODevice::WriteOnly);
}

bool WaitForSignal(const SystemSite &site, const QString &name, int timeoutMs)
{
    const QString path = QDir(site.syncDir).filePath(name);
    // qWaitFor keeps processing events, so a window in this thread goes on working during the
    // wait.
    return QTest::qWaitFor([&] { return QFile::exists(path); }, timeoutMs);
}
