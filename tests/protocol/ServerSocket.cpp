#include "ServerSocket.h"

#include <QNetworkDatagram>

ServerSocket::ServerSocket()
{
    socket_.bind(QHostAddress(QHostAddress::LocalHost), 0);
}

EnvelopeCodec::Decoded ServerSocket::Next()
{
    if (!socket_.hasPendingDatagrams() && !socket_.waitForReadyRead(5000))
        return {};
    const QNetworkDatagram datagram = socket_.receiveDatagram();
    lastPayloadSize_ = datagram.data().size();
    return codec_.Decode(datagram.data());
}
