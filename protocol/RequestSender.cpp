#include "protocol/RequestSender.h"

#include "core/ZarnLog.h"
#include "core/ActionCode.h"
#include "protocol/RequestBuilder.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QJsonObject>
#include <QUdpSocket>

namespace {

// Qt also parses short and octal IPv4 forms ("192.168.1" is 192.168.0.1,
// "010.0.0.1" is 8.0.0.1); a typing error must not send the account to a
// stranger, so IPv4 is accepted only in its plain dotted form.
bool ParseServerAddress(const QString &strIp, QHostAddress *pAddress)
{
    if (!pAddress->setAddress(strIp))
        return false;
    return pAddress->protocol() != QAbstractSocket::IPv4Protocol || pAddress->toString() == strIp;
}

} // namespace

RequestSender::RequestSender(QUdpSocket *pSocket, quint16 iServerPort, EntrySource entries,
                             EnvelopeCodec envelopeCodec)
    : socket(pSocket), serverPort(iServerPort), entrySource(std::move(entries)),
      codec(std::move(envelopeCodec)), cpuName(QHostInfo::localHostName())
{
}

void RequestSender::SendUdp(int iAction, DeviceInfo info, const QString &strLocalIp)
{
    ZTRACE() << iAction << info.ip;
    QByteArray payload;
    if (!MakePayload(iAction, info, strLocalIp, &payload))
        return;
    if (info.ip.isEmpty()) {
        Broadcast(payload, strLocalIp);
        return;
    }
    QHostAddress destination;
    if (!ParseServerAddress(info.ip, &destination))
        return;
    socket->writeDatagram(payload, destination, serverPort);
}

bool RequestSender::MakePayload(int iAction, const DeviceInfo &info, const QString &strLocalIp, QByteArray *pPayload)
{
    if (iAction == QueryState) {
        if (const QByteArray *reusable = ReusableQuery(info, strLocalIp)) {
            *pPayload = *reusable;
            return true;
        }
    }
    QJsonObject data;
    if (!BuildRequest(iAction, info, strLocalIp, cpuName, &data))
        return false;
    *pPayload = codec.Encode(iAction, data);
    if (iAction == QueryState)
        RememberQuery(info, strLocalIp, *pPayload);
    return true;
}

// Only queries BuildRequest made are remembered, so a match is one it would make again:
// the address is the key and was not empty, and a withheld password is never reused.
const QByteArray *RequestSender::ReusableQuery(const DeviceInfo &info, const QString &strLocalIp) const
{
    if (info.passwordUnavailable)
        return nullptr;
    const auto cached = encodedQueries.constFind(info.ip);
    if (cached == encodedQueries.constEnd() || cached->userName != info.userName
        || cached->password != info.password || cached->localIp != strLocalIp)
        return nullptr;
    return &cached->payload;
}

void RequestSender::RememberQuery(const DeviceInfo &info, const QString &strLocalIp, const QByteArray &payload)
{
    // Addresses come only from added servers; the bound guards against a caller that
    // queries ever new ones.
    constexpr int kMaxRemembered = 4096;
    if (encodedQueries.size() >= kMaxRemembered && !encodedQueries.contains(info.ip))
        encodedQueries.clear();
    encodedQueries.insert(info.ip, EncodedQuery{info.userName, info.password, strLocalIp, payload});
}

void RequestSender::Broadcast(const QByteArray &payload, const QString &strLocalIp)
{
    const QVector<QHostAddress> targets = BroadcastTargets(entrySource(), strLocalIp);
    for (const QHostAddress &target : targets) {
        ZINFO() << QStringLiteral("QHostAddress::Address :%1").arg(target.toString());
        ZINFO() << socket->writeDatagram(payload, target, serverPort);
    }
}
