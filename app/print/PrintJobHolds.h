#pragma once
// Takes a server's device while jobs wait in its linked print queue and gives it back
// after them: each look at the queues (PrintQueueWatch) is compared with the servers'
// states, and the window's operations do what a user would. A device is requested when a
// job arrives and it is free, waited for (Connect when free) when another computer holds
// it, kept while jobs remain (taken again when its time ran out), and given back a linger
// after the last job: only a hold taken here for printing, never one the user took. A user
// who gives the device back while jobs remain is not overruled until a new job arrives.

#include "app/ServerOperations.h"
#include "printing/PrintQueueWatch.h"

#include <QHash>
#include <QString>

#include <functional>

class PrintJobHolds
{
public:
    // What the holds tell the user: a server is held by another computer, or cannot be
    // reached; once per run of jobs.
    struct Notice
    {
        QString ip;
        QString summary;
        QString body;
    };
    using Teller = std::function<void(const Notice &)>;
    // Each added server's linked queue by address (servers without a link left out).
    using Links = std::function<QHash<QString, QString>()>;

    PrintJobHolds(ServerOperations &operations, Links links, Teller teller);

    void SetLingerSeconds(int iSeconds) { lingerMs = qint64(iSeconds) * 1000; }
    int LingerSeconds() const { return int(lingerMs / 1000); }
    // One look's answer, at steady time nowMs.
    void Take(const PrintLook &look, qint64 nowMs);
    // The user gave the device back (or the program did, after the linger).
    void ReleasedByUser(const QString &strIp);
    // Pending or printing jobs of a server's queue while its device is held for them; 0 else.
    int PrintingJobs(const QString &strIp) const;

private:
    struct Server
    {
        int seenNewestJob = 0;
        int activeJobs = 0;
        bool takenForPrinting = false;
        bool userLetGo = false;
        bool waitingWhenFree = false;
        bool told = false;
        qint64 lastJobEndedMs = -1;
    };
    void Follow(const ServerStatus &status, const PrintQueueJobs &jobs, Server &server);
    void Idle(const ServerStatus &status, Server &server, qint64 nowMs);
    void TellOnce(const ServerStatus &status, Server &server, const QString &strQueue);

    ServerOperations &ops;
    Links linksOf;
    Teller tell;
    qint64 lingerMs = 60000;
    QHash<QString, Server> servers;
    QHash<QString, QString> queueOf;
};
