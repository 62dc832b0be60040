#pragma once
// A CUPS scheduler of the test's own: cupsd started as a child process with its own
// configuration, spool and socket in a temporary folder, and a stand-in backend
// ("standin://<server address>") that, like the usb backend, waits until the emulator
// reports the server's device in use by this computer, then records the job. The
// process's CUPS_SERVER points at its socket while it runs, so libcups and the client
// programs started here reach it and no other. Runs as root, in the test's namespaces.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PrivateCupsd
{
public:
    PrivateCupsd();
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd &) = delete;
    PrivateCupsd &operator=(const PrivateCupsd &) = delete;

    // Where the stand-in backend asks whether a device is attached here: the emulator's
    // control socket and the address this computer's USB client reaches hubs from.
    void SetDevices(const QString &strControlSocket, const QString &strComputerIp = QStringLiteral("127.0.0.1"));

    // Starts the scheduler and waits until it answers. Returns an error text, empty on success.
    QString Start();
    // Ends it (the spool and the queues stay for the next Start).
    void Stop();
    QString Socket() const;
    qint64 Pid() const { return cupsd.processId(); }

    // lpadmin: a queue printing to the stand-in backend for the server at strServerIp.
    QString AddQueue(const QString &strQueue, const QString &strServerIp);
    QString RemoveQueue(const QString &strQueue);
    // lp: submits strText to the queue; returns the job id, 0 on failure (with *pError).
    int Print(const QString &strQueue, const QByteArray &text, QString *pError = nullptr);
    // Submits iCount jobs at once through libcups (quicker than as many lp runs); how many went in.
    int PrintMany(const QString &strQueue, int iCount);
    // cancel: the job leaves the queue.
    QString Cancel(const QString &strQueue, int iJob);

    // The jobs the backend took, as "<queue>-<job id>", and what one of them printed.
    QStringList Printed() const;
    QByteArray PrintedText(const QString &strQueue, int iJob) const;

    // Runs a CUPS client program against this scheduler; its output, or an error text.
    struct Run
    {
        bool ok = false;
        QString output;
    };
    Run Client(const QString &strProgram, const QStringList &arguments, const QByteArray &input = QByteArray()) const;

private:
    QString Path(const QString &strName) const { return dir.filePath(strName); }
    QString WriteFiles();
    bool Answers() const;

    QTemporaryDir dir;
    QProcess cupsd;
    QString controlSocket;
    QString computerIp = QStringLiteral("127.0.0.1");
    QByteArray previousServer;
    bool hadServer = false;
};
