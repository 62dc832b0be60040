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

void RequestSender::SendUdp(int iAction, const DeviceInfo &info, const QString &strLocalIp)
{
    ZTRACE() << iAction << info.ip;
    if (const EncodedRequests *cached = Reusable(iAction, info, strLocalIp)) {
        LogOutgoingRequest(iAction, info);
        Write(cached->Payload(iAction), cached->destination);
        return;
    }
    QJsonObject data;
    if (!BuildRequest(iAction, info, strLocalIp, cpuName, &data))
        return;
    const QByteArray payload = codec.Encode(iAction, data);
    if (info.ip.isEmpty()) {
        Broadcast(payload, strLocalIp);
        return;
    }
    QHostAddress destination;
    if (!ParseServerAddress(info.ip, &destination))
        return;
    Remember(iAction, info, strLocalIp, payload, destination);
    Write(payload, destination);
}

void RequestSender::OpenBatch()
{
    batchOpen = true;
}

void RequestSender::FlushBatch()
{
    batch.Send(socket);
}

void RequestSender::CloseBatch()
{
    FlushBatch();
    batchOpen = false;
}

void RequestSender::Write(const QByteArray &payload, const QHostAddress &destination)
{
    if (batchOpen) {
        if (batch.Add(payload, destination, serverPort))
            return;
        // Full, or a datagram it cannot take: those waiting go first, in order.
        FlushBatch();
        if (batch.Add(payload, destination, serverPort))
            return;
    }
    socket->writeDatagram(payload, destination, serverPort);
}

// Only requests BuildRequest made and sent are remembered, so a match is one it would make
// again, to an address already checked; a withheld password is never reused.
const RequestSender::EncodedRequests *RequestSender::Reusable(int iAction, const DeviceInfo &info,
                                                              const QString &strLocalIp) const
{
    if (!IsReusable(iAction) || info.passwordUnavailable)
        return nullptr;
    const auto cached = encodedRequests.constFind(info.ip);
    if (cached == encodedRequests.constEnd() || cached->userName != info.userName
        || cached->password != info.password || cached->localIp != strLocalIp)
        return nullptr;
    return cached->Payload(iAction).isEmpty() ? nullptr : &*cached;
}

void RequestSender::Remember(int iAction, const DeviceInfo &info, const QString &strLocalIp, const QByteArray &payload,
                             const QHostAddress &destination)
{
    if (!IsReusable(iAction))
        return;
    // Addresses come only from added servers; the bound guards against a caller that
    // asks ever new ones.
    constexpr int kMaxRemembered = 4096;
    if (encodedRequests.size() >= kMaxRemembered && !encodedRequests.contains(info.ip))
        encodedRequests.clear();
    EncodedRequests &cached = encodedRequests[info.ip];
    if (cached.userName != info.userName || cached.password != info.password || cached.localIp != strLocalIp)
        cached = EncodedRequests{info.userName, info.password, strLocalIp, destination, {}, {}};
    cached.Payload(iAction) = payload;
}

void RequestSender::Broadcast(const QByteArray &payload, const QString &strLocalIp)
{
    FlushBatch();
    const QVector<QHostAddress> targets = BroadcastTargets(entrySource(), strLocalIp);
    for (const QHostAddress &target : targets) {
        ZINFO() << QStringLiteral("QHostAddress::Address :%1").arg(target.toString());
        ZINFO() << socket->writeDatagram(payload, target, serverPort);
    }
}
