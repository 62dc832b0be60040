#pragma once
// All virtual servers of one process, the broadcast receivers of their subnets, and the
// control commands that tests use to change and inspect a running emulator.

#include "tools/emulator/EmulatorConfig.h"
#include "tools/emulator/UnsolicitedSender.h"
#include "tools/emulator/VirtualServer.h"

#include <QHash>
#include <QObject>

class BroadcastReceiver;

class Emulator : public QObject
{
    Q_OBJECT
public:
    Emulator(const EmulatorConfig &emulatorConfig, bool logEachDatagram, QObject *parent = nullptr);

    // Binds every socket; returns an error message, empty on success.
    QString Start();

    int ServerCount() const { return servers.size(); }

    // One control command; returns its one-line answer:
    //   "behaviour <ip> <name> [ms]" -> "OK"
    //   "state <ip>"                 -> "STATE <ip> device=... holder=... remain=... behaviour=... hub=... cpu=..."
    //   "asked"                      -> "OK fewest=<n> most=<n>": the state queries each server
    //                                   was sent since the last "asked", fewest and most
    //   "hub <ip> down|up|flood [bytes]|calm" -> "OK"
    //   "search-replies ...", "force-notices ..." -> "OK <sent>" (see UnsolicitedSender)
    //   "quit"                       -> "BYE", then QuitRequested
    // Anything else answers "ERROR <reason>".
    QString Execute(const QString &line);

Q_SIGNALS:
    void QuitRequested();

private:
    QString SetBehaviour(const QStringList &words);
    QString ControlHub(const QStringList &words);
    QString StateQueriesAsked();
    VirtualServer *Find(const QString &address) const;

    EmulatorConfig config;
    bool logDatagrams;
    QHash<quint32, VirtualServer *> servers;
    UnsolicitedSender unsolicited;
};
