#pragma once
// Command lines for a running emulator, from stdin and optionally from a local socket;
// each line gets one answer line (to stdout, or back on the same socket).

#include <QByteArray>
#include <QObject>

#include <functional>

class QLocalServer;
class QLocalSocket;
class QSocketNotifier;

class ControlChannel : public QObject
{
    Q_OBJECT
public:
    using Executor = std::function<QString(const QString &line)>;

    explicit ControlChannel(Executor execute, QObject *parent = nullptr);

    // Reads commands from standard input until it ends; the emulator keeps running after that.
    void WatchStdin();

    // Returns an error message, empty on success.
    QString ListenLocal(const QString &name);

private:
    void ReadStdin();
    void AcceptLocal();
    void ReadLocal(QLocalSocket *socket);

    Executor executor;
    QByteArray stdinBuffer;
    bool skippingLongLine = false;
    QSocketNotifier *stdinNotifier = nullptr;
    QLocalServer *localServer = nullptr;
};
