#pragma once
// Builds, wraps and sends one request to a server, or broadcasts a search.

#include "core/ActionCode.h"
#include "core/DeviceInfo.h"
#include "protocol/BroadcastTargets.h"
#include "protocol/DatagramSendBatch.h"
#include "protocol/EnvelopeCodec.h"

#include <QHash>
#include <QHostAddress>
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
    void SendUdp(int iAction, const DeviceInfo &info, const QString &strLocalIp);

    // While a batch is open, requests to servers wait and go out several per system call:
    // when as many wait as one call takes, at FlushBatch and at CloseBatch. A broadcast, or
    // a request the batch cannot take, goes out at once after those that wait.
    void OpenBatch();
    void FlushBatch();
    void CloseBatch();

private:
    void Broadcast(const QByteArray &payload, const QString &strLocalIp);
    void Write(const QByteArray &payload, const QHostAddress &destination);

    // The state query goes to every server every two seconds, and the login to every server
    // that fell silent: each is built and encoded once per server and sent again, to the
    // address parsed then, while the record fields and the local address that BuildRequest
    // reads for it stay the same.
    struct EncodedRequests
    {
        QString userName;
        QString password;
        QString localIp;
        QHostAddress destination;
        QByteArray query; // empty until made
        QByteArray login;
        // The one of a reusable action.
        QByteArray &Payload(int iAction) { return iAction == Login ? login : query; }
        const QByteArray &Payload(int iAction) const { return iAction == Login ? login : query; }
    };
    static bool IsReusable(int iAction) { return iAction == QueryState || iAction == Login; }
    const EncodedRequests *Reusable(int iAction, const DeviceInfo &info, const QString &strLocalIp) const;
    void Remember(int iAction, const DeviceInfo &info, const QString &strLocalIp, const QByteArray &payload,
                  const QHostAddress &destination);

    QHash<QString, EncodedRequests> encodedRequests;
    QUdpSocket *socket;
    DatagramSendBatch batch;
    bool batchOpen = false;
    quint16 serverPort;
    EntrySource entrySource;
    EnvelopeCodec codec;
    // Taken once: every request names this computer.
    QString cpuName;
};
