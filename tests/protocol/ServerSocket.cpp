/*
 * Binds a UDP socket to a free port and, on each call, waits up to five seconds for one datagram
 * and decodes it.
 */
#include "ServerSocket.h"

#include <QNetworkDatagram>

ServerSocket::ServerSocket(const QHostAddress &address)
{
    socket.bind(address, 0);
}

EnvelopeCodec::Decoded ServerSocket::Next()
{
    // Pending datagrams are checked first, because waitForReadyRead waits for new arrivals.
    if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(5000))
        return {};
    const QNetworkDatagram datagram = socket.receiveDatagram();
    lastPayloadSize = datagram.data().size();
    return codec.Decode(datagram.data());
}
