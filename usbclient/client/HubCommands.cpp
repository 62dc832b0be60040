#include "usbclient/client/HubCommands.h"

#include <QDebug>
#include <QHostAddress>
#include <QStringList>

#include <algorithm>

namespace {

const QByteArray kOk = QByteArrayLiteral("OK");

bool IsIpv4(const QString &text)
{
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv4Protocol;
}

QString Argument(const QString &command, const QString &prefix)
{
    return command.mid(prefix.size()).trimmed();
}

} // namespace

HubCommands::HubCommands(quint16 port, QObject *parent)
    : QObject(parent)
    , hubPort(port)
{
}

HubCommands::~HubCommands() = default;

void HubCommands::Handle(const QString &command, std::function<void(const QByteArray &)> reply)
{
    static const QString addPrefix = QStringLiteral("MANUAL HUB ADD,");
    static const QString usePrefix = QStringLiteral("auto use device,");
    static const QString removePrefix = QStringLiteral("MANUAL HUB REMOVE,");

    qInfo().noquote() << "command:" << command;
    if (command == QLatin1String("MANUAL HUB LIST"))
        reply(HubList());
    else if (command == QLatin1String("LIST"))
        reply(DeviceList());
    else if (command == QLatin1String("MANUAL HUB REMOVE ALL"))
        reply(RemoveAll());
    else if (command.startsWith(addPrefix))
        AddHub(Argument(command, addPrefix), std::move(reply));
    else if (command.startsWith(usePrefix))
        reply(UseDevice(Argument(command, usePrefix)));
    else if (command.startsWith(removePrefix))
        reply(RemoveHub(Argument(command, removePrefix)));
    else
        reply(QByteArrayLiteral("ERROR unknown command"));
}

QByteArray HubCommands::FitReply(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines) {
        const QByteArray next = line.toLatin1() + '\n';
        if (text.size() + next.size() > kMaxReplyBytes) {
            qInfo() << "reply cut to" << text.size() << "bytes";
            break;
        }
        text += next;
    }
    return text;
}

QByteArray HubCommands::HubList() const
{
    QStringList lines;
    for (const auto &hub : hubs)
        lines << QStringLiteral("%1:%2").arg(hub->Ip()).arg(hubPort);
    // An empty reply could not be told from a client that did not answer.
    return lines.isEmpty() ? QByteArrayLiteral("\n") : FitReply(lines);
}

QByteArray HubCommands::DeviceList()
{
    QStringList lines;
    for (const auto &hub : hubs) {
        // A hub that went away is asked again, for the next list.
        if (!hub->IsConnected())
            hub->Learn([] {});
        lines << QStringLiteral("%1 (%2:%3)").arg(hub->Name(), hub->Ip()).arg(hubPort);
        for (const auto &device : hub->Devices())
            lines << QStringLiteral("   --> %1 (%2.%3)").arg(device.second, hub->Name()).arg(device.first);
    }
    return lines.isEmpty() ? QByteArrayLiteral("\n") : FitReply(lines);
}

void HubCommands::AddHub(const QString &ip, std::function<void(const QByteArray &)> reply)
{
    if (!IsIpv4(ip)) {
        reply(QByteArrayLiteral("ERROR invalid address"));
        return;
    }
    if (Find(ip)) {
        reply(kOk);
        return;
    }
    hubs.push_back(std::make_unique<HubConnection>(ip, hubPort));
    hubs.back()->Learn([reply] { reply(kOk); });
}

QByteArray HubCommands::UseDevice(const QString &address)
{
    // "<hub name>.<n>"; a hub name may itself hold dots.
    const int dot = address.lastIndexOf(QLatin1Char('.'));
    bool isNumber = false;
    const int number = dot < 0 ? 0 : address.mid(dot + 1).toInt(&isNumber);
    const QString hubName = address.left(dot);
    for (const auto &hub : hubs) {
        if (isNumber && hub->Name() == hubName && hub->Use(number))
            return kOk;
    }
    qInfo().noquote() << "no such device:" << address;
    return QByteArrayLiteral("ERROR no such device");
}

QByteArray HubCommands::RemoveHub(const QString &ip)
{
    const auto found = std::find_if(hubs.begin(), hubs.end(), [&](const auto &hub) { return hub->Ip() == ip; });
    if (found == hubs.end())
        return QByteArrayLiteral("ERROR no such hub");
    hubs.erase(found);
    return kOk;
}

QByteArray HubCommands::RemoveAll()
{
    hubs.clear();
    return kOk;
}

HubConnection *HubCommands::Find(const QString &ip) const
{
    for (const auto &hub : hubs)
        if (hub->Ip() == ip)
            return hub.get();
    return nullptr;
}
