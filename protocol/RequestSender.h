#pragma once
// Builds, wraps and sends one request to a server, or broadcasts a search.

#include "core/DeviceInfo.h"
#include "protocol/BroadcastTargets.h"
#include "protocol/EnvelopeCodec.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>

class QUdpSocket;

class RequestSender
{
public:
    using EntrySource = std::function<QVector<InterfaceAddressEntry>()>;

    static constexpr quint16 kServerPort = 7777;

    // The socket is not owned and must outlive the sender.
    explicit RequestSender(QUdpSocket *pSocket, quint16 iServerPort = kServerPort,
                           EntrySource entries = SystemInterfaceEntries,
                           EnvelopeCodec envelopeCodec = EnvelopeCodec());

    // Unicast to info.ip when it is set, else broadcast on the interface of
    // strLocalIp. Sends nothing when BuildRequest refuses or info.ip is not
    // an address text (no name resolution, so this never blocks).
    void SendUdp(int iAction, DeviceInfo info, const QString &strLocalIp);

private:
    void Broadcast(const QByteArray &payload, const QString &strLocalIp);
    // The envelope of `data`, made once per server and reused while nothing in it changes:
    // the state query goes to every server every two seconds.
    QByteArray EncodeQuery(int iAction, const QString &strIp, const QJsonObject &data);

    struct EncodedQuery
    {
        QJsonObject data;
        QByteArray payload;
    };
    QHash<QString, EncodedQuery> encodedQueries;
    QUdpSocket *socket;
    quint16 serverPort;
    EntrySource entrySource;
    EnvelopeCodec codec;
    // Taken once: every request names this computer.
    QString cpuName;
};
