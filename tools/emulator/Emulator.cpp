#include "tools/emulator/Emulator.h"

#include "app/log/ZarnLog.h"
#include "tools/emulator/BroadcastReceiver.h"

#include <QNetworkInterface>

namespace {

// Every local IPv4 address with the broadcast address of its interface entry.
QHash<quint32, QHostAddress> LocalBroadcasts()
{
    QHash<quint32, QHostAddress> out;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.broadcast().isNull())
                out.insert(entry.ip().toIPv4Address(), entry.broadcast());
        }
    }
    return out;
}

} // namespace

Emulator::Emulator(const EmulatorConfig &config, bool logDatagrams, QObject *parent)
    : QObject(parent), config_(config), logDatagrams_(logDatagrams)
{
}

QString Emulator::Start()
{
    const EmulatorPorts ports{config_.serverPort, config_.clientPort, config_.hubPort};
    const QHash<quint32, QHostAddress> localBroadcasts = LocalBroadcasts();
    QHash<quint32, BroadcastReceiver *> receivers;
    for (const ServerConfig &server : qAsConst(config_.servers)) {
        auto *virtualServer = new VirtualServer(server, ports, logDatagrams_, this);
        servers_.insert(server.address.toIPv4Address(), virtualServer);
        const QString error = virtualServer->Start();
        if (!error.isEmpty())
            return error;
        const QHostAddress broadcast = server.broadcast.isNull()
            ? localBroadcasts.value(server.address.toIPv4Address()) : server.broadcast;
        if (broadcast.isNull()) {
            if (logDatagrams_)
                ZINFO() << QStringLiteral("%1: no broadcast address, searches do not reach it").arg(server.address.toString());
            continue;
        }
        BroadcastReceiver *&receiver = receivers[broadcast.toIPv4Address()];
        if (!receiver) {
            receiver = new BroadcastReceiver(broadcast, this);
            const QString bindError = receiver->Start(config_.serverPort);
            if (!bindError.isEmpty())
                return bindError;
        }
        receiver->AddServer(virtualServer);
    }
    return {};
}

VirtualServer *Emulator::Find(const QString &address) const
{
    const std::optional<QHostAddress> host = ParseIpv4(address);
    return host ? servers_.value(host->toIPv4Address()) : nullptr;
}

QString Emulator::Execute(const QString &line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words.value(0).toLower();
    if (command == QLatin1String("quit")) {
        emit QuitRequested();
        return QStringLiteral("BYE");
    }
    if (command == QLatin1String("behaviour") || command == QLatin1String("behavior"))
        return SetBehaviour(words);
    if (command == QLatin1String("state") && words.size() == 2) {
        const VirtualServer *server = Find(words.at(1));
        return server ? server->Describe() : QStringLiteral("ERROR no server at %1").arg(words.at(1));
    }
    return QStringLiteral("ERROR unknown command (behaviour <ip> <name> [ms], state <ip>, quit)");
}

QString Emulator::SetBehaviour(const QStringList &words)
{
    if (words.size() < 3 || words.size() > 4)
        return QStringLiteral("ERROR usage: behaviour <ip> normal|silent|slow <ms>|garbage|wrong-keys|busy");
    VirtualServer *server = Find(words.at(1));
    if (!server)
        return QStringLiteral("ERROR no server at %1").arg(words.at(1));
    const std::optional<Behaviour> kind = BehaviourFromName(words.at(2).toLower());
    if (!kind)
        return QStringLiteral("ERROR unknown behaviour %1").arg(words.at(2));
    BehaviourSetting setting{*kind, 0};
    if (words.size() == 4) {
        bool ok = false;
        setting.delayMs = words.at(3).toInt(&ok);
        if (!ok || setting.delayMs < 0 || *kind != Behaviour::Slow)
            return QStringLiteral("ERROR only slow takes a delay, in milliseconds");
    } else if (*kind == Behaviour::Slow) {
        return QStringLiteral("ERROR slow needs a delay in milliseconds");
    }
    server->SetBehaviour(setting);
    return QStringLiteral("OK");
}
