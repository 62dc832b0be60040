#include "tools/emulator/EmulatorConfig.h"

#include "zarn_build_config.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>

namespace {

QString HexOctets(quint32 ip, const QString &separator)
{
    QStringList parts;
    for (int shift = 24; shift >= 0; shift -= 8)
        parts << QStringLiteral("%1").arg((ip >> shift) & 0xff, 2, 16, QLatin1Char('0'));
    return parts.join(separator);
}

// A JSON number that is a whole number within [min, max].
bool ReadInteger(const QJsonValue &value, qint64 min, qint64 max, qint64 &out)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    if (d != std::floor(d) || d < double(min) || d > double(max))
        return false;
    out = qint64(d);
    return true;
}

QString ReadPort(const QJsonObject &top, const char *key, quint16 &port)
{
    if (!top.contains(QLatin1String(key)))
        return {};
    qint64 value = 0;
    if (!ReadInteger(top.value(QLatin1String(key)), 1, 65535, value))
        return QStringLiteral("%1: a port number from 1 to 65535 is expected").arg(QLatin1String(key));
    port = quint16(value);
    return {};
}

QString UnknownKey(const QJsonObject &object, const QStringList &known, const QString &where)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key()))
            return QStringLiteral("%1: unknown key \"%2\" (known: %3)").arg(where, it.key(), known.join(QStringLiteral(", ")));
    }
    return {};
}

QString ReadAddress(const QJsonValue &value, const QString &where, QHostAddress &out)
{
    const std::optional<QHostAddress> address = ParseIpv4(value.toString());
    if (!address)
        return QStringLiteral("%1: an IPv4 address a.b.c.d is expected").arg(where);
    out = *address;
    return {};
}

QString ReadText(const QJsonObject &object, const char *key, const QString &where, QString &out)
{
    if (!object.contains(QLatin1String(key)))
        return {};
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return QStringLiteral("%1.%2: a string is expected").arg(where, QLatin1String(key));
    out = value.toString();
    return {};
}

QString ReadAccounts(const QJsonValue &value, const QString &where, QHash<QString, QString> &out)
{
    const QJsonObject accounts = value.toObject();
    if (!value.isObject() || accounts.isEmpty())
        return QStringLiteral("%1: an object of user name to password strings, not empty, is expected").arg(where);
    out.clear();
    for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        if (!it.value().isString())
            return QStringLiteral("%1.%2: the password must be a string").arg(where, it.key());
        out.insert(it.key(), it.value().toString());
    }
    return {};
}

QString ReadBehaviour(const QJsonObject &object, const QString &where, BehaviourSetting &out)
{
    if (object.contains(QLatin1String("Behaviour"))) {
        const QString name = object.value(QLatin1String("Behaviour")).toString();
        const std::optional<Behaviour> behaviour = BehaviourFromName(name);
        if (!behaviour)
            return QStringLiteral("%1.Behaviour: unknown behaviour \"%2\" (normal, silent, slow, garbage, wrong-keys, busy)")
                .arg(where, name);
        out.kind = *behaviour;
    }
    if (object.contains(QLatin1String("DelayMs"))) {
        qint64 delay = 0;
        if (!ReadInteger(object.value(QLatin1String("DelayMs")), 0, 600000, delay))
            return QStringLiteral("%1.DelayMs: milliseconds from 0 to 600000 are expected").arg(where);
        out.delayMs = int(delay);
    }
    return {};
}

QString ReadServer(const QJsonValue &value, const QString &where, ServerConfig &out)
{
    if (!value.isObject())
        return QStringLiteral("%1: an object is expected").arg(where);
    const QJsonObject object = value.toObject();
    static const QStringList known{
        QStringLiteral("Address"), QStringLiteral("Broadcast"), QStringLiteral("HostName"), QStringLiteral("Mac"),
        QStringLiteral("Csid"), QStringLiteral("Accounts"), QStringLiteral("Product"), QStringLiteral("Behaviour"),
        QStringLiteral("DelayMs")};
    QString error = UnknownKey(object, known, where);
    if (!error.isEmpty())
        return error;
    if (!object.contains(QLatin1String("Address")))
        return QStringLiteral("%1: \"Address\" is missing").arg(where);
    QHostAddress address;
    error = ReadAddress(object.value(QLatin1String("Address")), where + QStringLiteral(".Address"), address);
    if (!error.isEmpty())
        return error;
    out = MakeDefaultServer(address);
    if (object.contains(QLatin1String("Broadcast"))) {
        error = ReadAddress(object.value(QLatin1String("Broadcast")), where + QStringLiteral(".Broadcast"), out.broadcast);
        if (!error.isEmpty())
            return error;
    }
    if (object.contains(QLatin1String("Accounts"))) {
        error = ReadAccounts(object.value(QLatin1String("Accounts")), where + QStringLiteral(".Accounts"), out.accounts);
        if (!error.isEmpty())
            return error;
    }
    for (const QString &e : {ReadText(object, "HostName", where, out.identity.hostName),
                             ReadText(object, "Mac", where, out.identity.mac),
                             ReadText(object, "Csid", where, out.identity.csid),
                             ReadText(object, "Product", where, out.product),
                             ReadBehaviour(object, where, out.behaviour)}) {
        if (!e.isEmpty())
            return e;
    }
    return {};
}

} // namespace

ServerConfig MakeDefaultServer(const QHostAddress &address)
{
    const quint32 ip = address.toIPv4Address();
    ServerConfig server;
    server.address = address;
    server.identity.hostName = QStringLiteral("PrintServer-") + address.toString().replace(QLatin1Char('.'), QLatin1Char('-'));
    // A locally administered MAC and an id that are unique per address.
    server.identity.mac = QStringLiteral("02:00:") + HexOctets(ip, QStringLiteral(":"));
    server.identity.csid = QStringLiteral("ZARN") + HexOctets(ip, QString()).toUpper();
    server.accounts.insert(QStringLiteral("admin"), QString::fromUtf8(ZarnBuild::kDefaultDevicePassword));
    server.product = QStringLiteral("USB Printer");
    return server;
}

QString ReadConfigJson(const QByteArray &json, EmulatorConfig &config)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return QStringLiteral("not valid JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString());
    if (!doc.isObject())
        return QStringLiteral("the top level must be a JSON object");
    const QJsonObject top = doc.object();
    static const QStringList known{QStringLiteral("ServerPort"), QStringLiteral("ClientPort"),
                                   QStringLiteral("HubPort"), QStringLiteral("Servers")};
    for (const QString &e : {UnknownKey(top, known, QStringLiteral("top level")),
                             ReadPort(top, "ServerPort", config.serverPort),
                             ReadPort(top, "ClientPort", config.clientPort),
                             ReadPort(top, "HubPort", config.hubPort)}) {
        if (!e.isEmpty())
            return e;
    }
    if (!top.contains(QLatin1String("Servers")))
        return {};
    const QJsonValue servers = top.value(QLatin1String("Servers"));
    if (!servers.isArray())
        return QStringLiteral("Servers: an array is expected");
    const QJsonArray list = servers.toArray();
    for (int i = 0; i < list.size(); ++i) {
        ServerConfig server;
        const QString error = ReadServer(list.at(i), QStringLiteral("Servers[%1]").arg(i), server);
        if (!error.isEmpty())
            return error;
        config.servers.append(server);
    }
    return {};
}

QString AddServerRange(const QString &spec, EmulatorConfig &config)
{
    const QStringList parts = spec.split(QLatin1Char('+'));
    const std::optional<QHostAddress> first = ParseIpv4(parts.value(0));
    bool ok = false;
    const int count = parts.value(1).toInt(&ok);
    if (parts.size() != 2 || !first || !ok || count < 1
        || quint64(first->toIPv4Address()) + quint64(count) > 0xffffffffULL)
        return QStringLiteral("--range %1: FIRST-IPV4+COUNT is expected, for instance 10.0.0.2+1000").arg(spec);
    for (int i = 0; i < count; ++i)
        config.servers.append(MakeDefaultServer(QHostAddress(first->toIPv4Address() + quint32(i))));
    return {};
}

QString ValidateConfig(const EmulatorConfig &config)
{
    if (config.servers.isEmpty())
        return QStringLiteral("no servers: give --config FILE, --server ADDRESS or --range FIRST+COUNT");
    QSet<quint32> seen;
    for (const ServerConfig &server : config.servers) {
        if (seen.contains(server.address.toIPv4Address()))
            return QStringLiteral("address %1 is given twice").arg(server.address.toString());
        seen.insert(server.address.toIPv4Address());
    }
    return {};
}
