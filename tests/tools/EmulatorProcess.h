#pragma once
// The real print-server emulator as a child process, for tests: started on free loopback
// ports, controlled through its standard input, every wait bounded.

#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

struct EmulatorPorts
{
    quint16 server = 0;
    quint16 client = 0;
    quint16 hub = 0;
};

// A UDP or TCP port that is free on every one of `addresses` right now.
quint16 FreeUdpPort(const QList<QHostAddress> &addresses);
quint16 FreeTcpPort(const QList<QHostAddress> &addresses);

class EmulatorProcess
{
public:
    EmulatorProcess();
    ~EmulatorProcess();

    // Writes `configJson` to a file of its own, starts the emulator with it, the given ports and
    // `extraArguments`, and waits for its "READY" line. Returns an error message, empty on success.
    QString Start(const QByteArray &configJson, const EmulatorPorts &ports, const QStringList &extraArguments = {});

    // One control command and its one-line answer (empty when none came in time).
    QString Control(const QString &command);

    // Sends "quit" and waits for the end; returns whether it ended with exit code 0.
    bool Quit();

    // Everything the emulator wrote to stderr so far (its datagram log).
    QByteArray StandardError();

private:
    QString ReadLine(int timeoutMs);

    QTemporaryDir dir;
    QProcess process;
    QByteArray errorOutput;
};

// Runs the emulator with `arguments` until it ends, at most a few seconds.
struct EmulatorRun
{
    bool finished = false;
    int exitCode = -1;
    QString standardError;
};
EmulatorRun RunEmulator(const QStringList &arguments);
