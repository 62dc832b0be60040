#pragma once
// Builds, wraps and sends one request to a server, or broadcasts a search.

#include "core/ActionCode.h"
#include "core/DeviceInfo.h"
#include "protocol/BroadcastTargets.h"
#include "protocol/DatagramSendBatch.h"
#include "protocol/EnvelopeCodec.h"
#include "protocol/RequestInputs.h"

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
    // strLocalIp. Sends nothing when BuildRequest refuses, info.ip is not
    // an address text (no name resolution, so this never blocks), or the
    // record's password waits for the secret store.
    void SendUdp(int iAction, const DeviceInfo &info, const QString &strLocalIp);
    // The same for a request built from exactly these inputs.
    void Send(int iAction, const RequestInputs &inputs);

    // Takes this computer's name anew for the requests that follow (each names it), so a
    // renamed computer shows its new name at the servers; the poll calls it once a tick.
    void ReadCpuName();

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
    // address parsed then, while the inputs BuildRequest read for it stay the same.
    struct EncodedRequests
    {
        RequestInputs inputs;
        QHostAddress destination;
        QByteArray query; // empty until made
        QByteArray login;
        // The one of a reusable action.
        QByteArray &Payload(int iAction) { return iAction == Login ? login : query; }
        const QByteArray &Payload(int iAction) const { return iAction == Login ? login : query; }
    };
    static bool IsReusable(int iAction) { return iAction == QueryState || iAction == Login; }
    const EncodedRequests *Reusable(int iAction, const RequestInputs &inputs) const;
    void Remember(int iAction, const RequestInputs &inputs, const QByteArray &payload,
                  const QHostAddress &destination);

    QHash<QString, EncodedRequests> encodedRequests;
    QUdpSocket *socket;
    DatagramSendBatch batch;
    bool batchOpen = false;
    quint16 serverPort;
    EntrySource entrySource;
    EnvelopeCodec codec;
    // Every request names this computer: the name as ReadCpuName last took it.
    QString cpuName;
};
