#include "tools/emulator/ControlChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>

namespace {
// A command is a few words; an endless line is not a command.
constexpr int kMaxLineBytes = 4096;
} // namespace

ControlChannel::ControlChannel(Executor execute, QObject *parent)
    : QObject(parent), executor(std::move(execute))
{
}

void ControlChannel::WatchStdin()
{
    stdinNotifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(stdinNotifier, &QSocketNotifier::activated, this, &ControlChannel::ReadStdin);
}

void ControlChannel::ReadStdin()
{
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        // End of input (or an error): stop watching, or the notifier fires without end.
        stdinNotifier->setEnabled(false);
        return;
    }
    stdinBuffer.append(buffer, int(n));
    int end;
    while ((end = stdinBuffer.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(stdinBuffer.left(end));
        stdinBuffer.remove(0, end + 1);
        // The tail of a line too long to be a command is no command either, but gets its answer.
        const QString text = skippingLongLine ? QStringLiteral("ERROR line too long") : executor(line);
        skippingLongLine = false;
        const QByteArray answer = text.toUtf8() + '\n';
        std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
        std::fflush(stdout);
    }
    if (stdinBuffer.size() > kMaxLineBytes) {
        stdinBuffer.clear();
        skippingLongLine = true;
    }
}

QString ControlChannel::ListenLocal(const QString &name)
{
    localServer = new QLocalServer(this);
    QLocalServer::removeServer(name); // a socket file left by an emulator that crashed
    if (!localServer->listen(name))
        return QStringLiteral("cannot listen on control socket %1: %2").arg(name, localServer->errorString());
    connect(localServer, &QLocalServer::newConnection, this, &ControlChannel::AcceptLocal);
    return {};
}

void ControlChannel::AcceptLocal()
{
    while (QLocalSocket *socket = localServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadLocal(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ControlChannel::ReadLocal(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QString line = QString::fromUtf8(socket->readLine()).trimmed();
        socket->write(executor(line).toUtf8() + '\n');
    }
    if (socket->bytesAvailable() > kMaxLineBytes)
        socket->abort();
    socket->flush();
}
