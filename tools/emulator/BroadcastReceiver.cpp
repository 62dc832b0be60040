#include "tools/emulator/BroadcastReceiver.h"

#include "tools/emulator/VirtualServer.h"

#include <QNetworkDatagram>

BroadcastReceiver::BroadcastReceiver(QHostAddress broadcast, QObject *parent)
    : QObject(parent), broadcast_(std::move(broadcast))
{
    connect(&socket_, &QUdpSocket::readyRead, this, &BroadcastReceiver::ReadPending);
}

QString BroadcastReceiver::Start(quint16 port)
{
    if (socket_.bind(broadcast_, port))
        return {};
    return QStringLiteral("cannot bind UDP %1:%2 for broadcasts: %3").arg(broadcast_.toString()).arg(port).arg(socket_.errorString());
}

void BroadcastReceiver::ReadPending()
{
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        for (VirtualServer *server : qAsConst(servers_))
            server->HandleDatagram(datagram.data(), datagram.senderAddress());
    }
}
