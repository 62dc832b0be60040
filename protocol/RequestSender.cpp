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

RequestSender::RequestSender(QUdpSocket *pSocket, quint16 iServerPort, EntrySource entrySource,
                             EnvelopeCodec codec)
    : socket_(pSocket), serverPort_(iServerPort), entrySource_(std::move(entrySource)),
      codec_(std::move(codec)), cpuName_(QHostInfo::localHostName())
{
}

void RequestSender::SendUdp(int iAction, DeviceInfo info, const QString &strLocalIp)
{
    ZTRACE() << iAction << info.ip;
    QJsonObject data;
    if (!BuildRequest(iAction, info, strLocalIp, cpuName_, &data))
        return;
    const QByteArray payload = iAction == QueryState ? EncodeQuery(iAction, info.ip, data) : codec_.Encode(iAction, data);
    if (info.ip.isEmpty()) {
        Broadcast(payload, strLocalIp);
        return;
    }
    QHostAddress destination;
    if (!ParseServerAddress(info.ip, &destination))
        return;
    socket_->writeDatagram(payload, destination, serverPort_);
}

QByteArray RequestSender::EncodeQuery(int iAction, const QString &strIp, const QJsonObject &data)
{
    // Addresses come only from added servers; the bound guards against a caller that
    // queries ever new ones.
    constexpr int kMaxRemembered = 4096;
    auto cached = encodedQueries_.find(strIp);
    if (cached != encodedQueries_.end() && cached->data == data)
        return cached->payload;
    if (cached == encodedQueries_.end() && encodedQueries_.size() >= kMaxRemembered)
        encodedQueries_.clear();
    const QByteArray payload = codec_.Encode(iAction, data);
    encodedQueries_.insert(strIp, EncodedQuery{data, payload});
    return payload;
}

void RequestSender::Broadcast(const QByteArray &payload, const QString &strLocalIp)
{
    const QVector<QHostAddress> targets = BroadcastTargets(entrySource_(), strLocalIp);
    for (const QHostAddress &target : targets) {
        ZINFO() << QStringLiteral("QHostAddress::Address :%1").arg(target.toString());
        ZINFO() << socket_->writeDatagram(payload, target, serverPort_);
    }
}
