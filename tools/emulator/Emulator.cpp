#include "tools/emulator/Emulator.h"

#include "core/ZarnLog.h"
#include "tools/emulator/BroadcastReceiver.h"

#include <QNetworkInterface>

namespace {

// A flood line fills one read of a line-based peer; longer ones test the peer's line bound.
constexpr int kDefaultFloodLineBytes = 1000;
constexpr int kMaxFloodLineBytes = 1024 * 1024;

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

Emulator::Emulator(const EmulatorConfig &emulatorConfig, bool logEachDatagram, QObject *parent)
    : QObject(parent), config(emulatorConfig), logDatagrams(logEachDatagram),
      unsolicited({config.serverPort, config.clientPort, config.hubPort})
{
}

QString Emulator::Start()
{
    const EmulatorPorts ports{config.serverPort, config.clientPort, config.hubPort};
    const QHash<quint32, QHostAddress> localBroadcasts = LocalBroadcasts();
    QHash<quint32, BroadcastReceiver *> receivers;
    for (const ServerConfig &server : qAsConst(config.servers)) {
        auto *virtualServer = new VirtualServer(server, ports, logDatagrams, this);
        servers.insert(server.address.toIPv4Address(), virtualServer);
        const QString error = virtualServer->Start();
        if (!error.isEmpty())
            return error;
        const QHostAddress broadcast = server.broadcast.isNull()
            ? localBroadcasts.value(server.address.toIPv4Address()) : server.broadcast;
        if (broadcast.isNull()) {
            if (logDatagrams)
                ZINFO() << QStringLiteral("%1: no broadcast address, searches do not reach it").arg(server.address.toString());
            continue;
        }
        BroadcastReceiver *&receiver = receivers[broadcast.toIPv4Address()];
        if (!receiver) {
            receiver = new BroadcastReceiver(broadcast, this);
            const QString bindError = receiver->Start(config.serverPort);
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
    return host ? servers.value(host->toIPv4Address()) : nullptr;
}

QString Emulator::Execute(const QString &line)
{
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words.value(0).toLower();
    if (command == QLatin1String("quit")) {
        Q_EMIT QuitRequested();
        return QStringLiteral("BYE");
    }
    if (command == QLatin1String("behaviour") || command == QLatin1String("behavior"))
        return SetBehaviour(words);
    if (command == QLatin1String("hub"))
        return ControlHub(words);
    if (command == QLatin1String("state") && words.size() == 2) {
        const VirtualServer *server = Find(words.at(1));
        return server ? server->Describe() : QStringLiteral("ERROR no server at %1").arg(words.at(1));
    }
    if (command == QLatin1String("end") && words.size() == 2) {
        VirtualServer *server = Find(words.at(1));
        if (!server)
            return QStringLiteral("ERROR no server at %1").arg(words.at(1));
        server->EndHold();
        return QStringLiteral("OK");
    }
    if (command == QLatin1String("asked") && words.size() == 1)
        return StateQueriesAsked();
    if (command == QLatin1String("search-replies") || command == QLatin1String("force-notices"))
        return unsolicited.Execute(words);
    return QStringLiteral("ERROR unknown command (behaviour <ip> <name> [ms], state <ip>, end <ip>, asked, hub <ip> <change>, "
                          "search-replies <to-ip> <from-ip> <count> [per-second], "
                          "force-notices <to-ip> <from-ip> <count> [cpu-name], quit)");
}

QString Emulator::StateQueriesAsked()
{
    int fewest = 0;
    int most = 0;
    bool first = true;
    for (VirtualServer *server : qAsConst(servers)) {
        const int asked = server->TakeStateQueries();
        fewest = first ? asked : qMin(fewest, asked);
        most = qMax(most, asked);
        first = false;
    }
    return QStringLiteral("OK fewest=%1 most=%2").arg(fewest).arg(most);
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

QString Emulator::ControlHub(const QStringList &words)
{
    static const QString usage = QStringLiteral("ERROR usage: hub <ip> down|up|flood [line bytes]|calm");
    if (words.size() < 3 || words.size() > 4)
        return usage;
    VirtualServer *server = Find(words.at(1));
    if (!server)
        return QStringLiteral("ERROR no server at %1").arg(words.at(1));
    const QString change = words.at(2).toLower();
    if (change == QLatin1String("flood")) {
        bool ok = true;
        const int lineBytes = words.size() == 4 ? words.at(3).toInt(&ok) : kDefaultFloodLineBytes;
        if (!ok || lineBytes < 1 || lineBytes > kMaxFloodLineBytes)
            return QStringLiteral("ERROR flood takes a line length of 1 to %1 bytes").arg(kMaxFloodLineBytes);
        server->Hub().SetFlood(lineBytes);
        return QStringLiteral("OK");
    }
    if (words.size() != 3)
        return usage;
    if (change == QLatin1String("down")) {
        server->Hub().Down();
    } else if (change == QLatin1String("up")) {
        const QString error = server->Hub().Up();
        if (!error.isEmpty())
            return QStringLiteral("ERROR ") + error;
    } else if (change == QLatin1String("calm")) {
        server->Hub().SetFlood(0);
    } else {
        return usage;
    }
    return QStringLiteral("OK");
}
