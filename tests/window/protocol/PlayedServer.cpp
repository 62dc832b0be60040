/*
 * Stands in for a print server with one bound socket. Arriving datagrams that decode are appended
 * to a request list, which the counting, waiting and lookup methods read, and a state query is
 * answered at once when a state answer has been set. Replies leave through the same socket, so
 * they carry the server's address and port.
 */
#include "tests/window/protocol/PlayedServer.h"

#include "core/ActionCode.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QTest>

PlayedServer::PlayedServer(const QString &strIp, quint16 serverPort, quint16 iClientPort)
    : ip(strIp), clientPort(iClientPort)
{
    socket.bind(QHostAddress(strIp), serverPort);
    connect(&socket, &QUdpSocket::readyRead, this, &PlayedServer::ReadPending);
}

void PlayedServer::ReadPending()
{
    // One readyRead may stand for several datagrams, so the queue is emptied each time.
    while (socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket.receiveDatagram();
        const EnvelopeCodec::Decoded decoded = codec.Decode(datagram.data());
        if (!decoded.parsed)
            continue;
        // Recorded before the answer goes out, so a test that sees the answer's effect also finds
        // the request.
        requests.append({decoded.action, decoded.data});
        if (decoded.action == QueryState && !stateAnswer.isEmpty())
            Send(QueryState, stateAnswer, decoded.data.value(QLatin1String("Ip")).toString());
    }
}

void PlayedServer::Send(int iAction, const QJsonObject &data, const QString &strToIp)
{
    socket.writeDatagram(codec.Encode(iAction, data), QHostAddress(strToIp), clientPort);
}

int PlayedServer::Count(int iAction) const
{
    int count = 0;
    for (const PlayedRequest &request : requests)
        count += request.action == iAction ? 1 : 0;
    return count;
}

bool PlayedServer::WaitForCount(int iAction, int count, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (Count(iAction) < count && !deadline.hasExpired())
        QTest::qWait(10);
    // Counts once more, so a request that arrived during the last pause is included.
    return Count(iAction) >= count;
}

PlayedRequest PlayedServer::Last(int iAction) const
{
    // Runs from the newest request to the oldest, so the first match is the latest.
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (it->action == iAction)
            return *it;
    }
    return {};
}
