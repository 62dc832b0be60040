#include "tools/emulator/BroadcastReceiver.h"

#include "tools/emulator/VirtualServer.h"

#include <QNetworkDatagram>

BroadcastReceiver::BroadcastReceiver(QHostAddress broadcastAddress, QObject *parent)
    : QObject(parent), broadcast(std::move(broadcastAddress))
{
    connect(&socket, &QUdpSocket::readyRead, this, &BroadcastReceiver::ReadPending);
}

QString BroadcastReceiver::Start(quint16 port)
{
    if (socket.bind(broadcast, port))
        return {};
    return QStringLiteral("cannot bind UDP %1:%2 for broadcasts: %3").arg(broadcast.toString()).arg(port).arg(socket.errorString());
}

void BroadcastReceiver::ReadPending()
{
    while (socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket.receiveDatagram();
        for (VirtualServer *server : qAsConst(servers))
            server->HandleDatagram(datagram.data(), datagram.senderAddress());
    }
}
