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
    QJsonObject data;
    if (!BuildRequest(iAction, info, strLocalIp, cpuName, &data))
        return;
    const QByteArray payload = iAction == QueryState ? EncodeQuery(iAction, info.ip, data) : codec.Encode(iAction, data);
    if (info.ip.isEmpty()) {
        Broadcast(payload, strLocalIp);
        return;
    }
    QHostAddress destination;
    if (!ParseServerAddress(info.ip, &destination))
        return;
    socket->writeDatagram(payload, destination, serverPort);
}

QByteArray RequestSender::EncodeQuery(int iAction, const QString &strIp, const QJsonObject &data)
{
    // Addresses come only from added servers; the bound guards against a caller that
    // queries ever new ones.
    constexpr int kMaxRemembered = 4096;
    auto cached = encodedQueries.find(strIp);
    if (cached != encodedQueries.end() && cached->data == data)
        return cached->payload;
    if (cached == encodedQueries.end() && encodedQueries.size() >= kMaxRemembered)
        encodedQueries.clear();
    const QByteArray payload = codec.Encode(iAction, data);
    encodedQueries.insert(strIp, EncodedQuery{data, payload});
    return payload;
}

void RequestSender::Broadcast(const QByteArray &payload, const QString &strLocalIp)
{
    const QVector<QHostAddress> targets = BroadcastTargets(entrySource(), strLocalIp);
    for (const QHostAddress &target : targets) {
        ZINFO() << QStringLiteral("QHostAddress::Address :%1").arg(target.toString());
        ZINFO() << socket->writeDatagram(payload, target, serverPort);
    }
}
