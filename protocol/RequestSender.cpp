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
    // Every request but the search carries the account: never one with a stand-in password.
    if (iAction != Search && info.WaitsForPassword()) {
        ZTRACE() << "password unavailable, not sent";
        return;
    }
    Send(iAction, RequestInputs::Of(info, strLocalIp, cpuName));
}

void RequestSender::Send(int iAction, const RequestInputs &inputs)
{
    if (const EncodedRequests *cached = Reusable(iAction, inputs)) {
        LogOutgoingRequest(iAction, inputs.ip);
        Write(cached->Payload(iAction), cached->destination);
        return;
    }
    QJsonObject data;
    if (!BuildRequest(iAction, inputs, &data))
        return;
    const QByteArray payload = codec.Encode(iAction, data);
    if (inputs.ip.isEmpty()) {
        Broadcast(payload, inputs.localIp);
        return;
    }
    QHostAddress destination;
    if (!ParseServerAddress(inputs.ip, &destination))
        return;
    Remember(iAction, inputs, payload, destination);
    Write(payload, destination);
}

void RequestSender::ReadCpuName()
{
    cpuName = QHostInfo::localHostName();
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
// again, to an address already checked.
const RequestSender::EncodedRequests *RequestSender::Reusable(int iAction, const RequestInputs &inputs) const
{
    if (!IsReusable(iAction))
        return nullptr;
    const auto cached = encodedRequests.constFind(inputs.ip);
    if (cached == encodedRequests.constEnd() || cached->inputs != inputs)
        return nullptr;
    return cached->Payload(iAction).isEmpty() ? nullptr : &*cached;
}

void RequestSender::Remember(int iAction, const RequestInputs &inputs, const QByteArray &payload,
                             const QHostAddress &destination)
{
    if (!IsReusable(iAction))
        return;
    // Addresses come only from added servers; the bound guards against a caller that
    // asks ever new ones.
    constexpr int kMaxRemembered = 4096;
    if (encodedRequests.size() >= kMaxRemembered && !encodedRequests.contains(inputs.ip))
        encodedRequests.clear();
    EncodedRequests &cached = encodedRequests[inputs.ip];
    if (cached.inputs != inputs)
        cached = EncodedRequests{inputs, destination, {}, {}};
    cached.Payload(iAction) = payload;
}

void RequestSender::Broadcast(const QByteArray &payload, const QString &strLocalIp)
{
    FlushBatch();
    const QVector<QHostAddress> targets = BroadcastTargets(entrySource(), strLocalIp);
    for (const QHostAddress &target : targets) {
        ZINFO() << QStringLiteral("QHostAddress::Address :%1").arg(target.toString());
        const qint64 sent = socket->writeDatagram(payload, target, serverPort);
        ZINFO() << (sent < 0 ? QStringLiteral("Search not sent: %1").arg(socket->errorString())
                             : QStringLiteral("Search sent, %1 bytes").arg(sent));
    }
}
