#pragma once
// The client's end of the POSIX channel: reads commands from the request FIFO (each ends
// with "\n" or a zero byte) and writes each reply to the response FIFO, one command at a
// time. Creates both FIFOs (mode 0600) and removes them when it goes.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>

#include <sys/types.h>

class HubCommands;
class QSocketNotifier;

class CommandFifo : public QObject
{
public:
    CommandFifo(const QString &requestPath, const QString &responsePath, HubCommands &commands);
    ~CommandFifo() override;

    // Makes the FIFOs and starts reading; false with `error` when the paths cannot be used.
    bool Start(QString &error);

private:
    struct OwnFifo
    {
        QString path;
        dev_t device = 0;
        ino_t inode = 0;
        bool created = false;
    };

    bool Create(OwnFifo &fifo, QString &error);
    void Remove(OwnFifo &fifo);
    void ReadRequests();
    void ProcessNext();
    void SendReply(const QByteArray &reply);

    OwnFifo request;
    OwnFifo response;
    HubCommands &commands;
    int requestFd = -1;
    // Held open so the request FIFO never reports end-of-file between the program's writers.
    int keepOpenFd = -1;
    QSocketNotifier *notifier = nullptr;
    QByteArray partial;
    std::deque<QString> queue;
    bool replyPending = false;
};
