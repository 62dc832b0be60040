#pragma once
// Receives the broadcasts of one subnet for every virtual server in it. On Linux a socket bound
// to a unicast address never sees broadcasts, but one bound to the broadcast address does.

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>
#include <QVector>

class VirtualServer;

class BroadcastReceiver : public QObject
{
    Q_OBJECT
public:
    explicit BroadcastReceiver(QHostAddress broadcastAddress, QObject *parent = nullptr);

    void AddServer(VirtualServer *server) { servers.append(server); }

    // Returns an error message, empty on success.
    QString Start(quint16 port);

private:
    void ReadPending();

    QHostAddress broadcast;
    QUdpSocket socket;
    QVector<VirtualServer *> servers;
};
