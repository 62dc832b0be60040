#include "usbclient/client/HubCommands.h"

#include <QDebug>
#include <QHostAddress>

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

HubCommands::Reply::Reply()
{
    text.reserve(kMaxReplyBytes);
}

bool HubCommands::Reply::Add(const QString &line)
{
    const QByteArray next = line.toLatin1() + '\n';
    if (text.size() + next.size() > kMaxReplyBytes)
        return false;
    text += next;
    return true;
}

bool HubCommands::Reply::Full() const
{
    // No line of a list is shorter than a hub entry of a one-character name.
    return text.size() + int(sizeof "x (0.0.0.0:1)\n") - 1 > kMaxReplyBytes;
}

QByteArray HubCommands::Reply::Text() const
{
    // An empty reply could not be told from a client that did not answer.
    return text.isEmpty() ? QByteArrayLiteral("\n") : text;
}

QByteArray HubCommands::HubList() const
{
    Reply reply;
    for (const auto &hub : hubs) {
        if (!reply.Add(QStringLiteral("%1:%2").arg(hub->Ip()).arg(hubPort)))
            break;
    }
    return reply.Text();
}

QByteArray HubCommands::DeviceList() const
{
    // A thousand hubs do not fit one reply. The program lists right after it named the hub
    // it attaches, so the hubs with a device nobody asked for yet come first, each part
    // from the hub named last: what the program looks for is always shown. A line too long
    // for what is left is left out, not the lines after it: one hub's long name hides no
    // other hub. Hubs that went away are tried again on their own, not for a list.
    Reply reply;
    for (const bool notAskedFor : {true, false}) {
        for (auto hub = hubs.rbegin(); hub != hubs.rend() && !reply.Full(); ++hub) {
            if ((*hub)->HasDeviceNotAskedFor() != notAskedFor)
                continue;
            if (!reply.Add(QStringLiteral("%1 (%2:%3)").arg((*hub)->Name(), (*hub)->Ip()).arg(hubPort)))
                continue;
            for (const auto &device : (*hub)->Devices())
                reply.Add(QStringLiteral("   --> %1 (%2.%3)").arg(device.second, (*hub)->Name()).arg(device.first));
        }
    }
    if (reply.Full())
        qInfo() << "list cut to one reply";
    return reply.Text();
}

void HubCommands::AddHub(const QString &ip, std::function<void(const QByteArray &)> reply)
{
    if (!IsIpv4(ip)) {
        reply(QByteArrayLiteral("ERROR invalid address"));
        return;
    }
    const auto found = std::find_if(hubs.begin(), hubs.end(), [&](const auto &hub) { return hub->Ip() == ip; });
    if (found != hubs.end()) {
        // Named again: it is the hub the program works on now. One that told no devices is
        // tried again on its own pace.
        std::rotate(found, found + 1, hubs.end());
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
