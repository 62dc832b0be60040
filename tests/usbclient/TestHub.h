#pragma once
// A hub on loopback speaking the hub line protocol ("HUB" -> "NAME", "DEVICE"..., "END";
// "USE n" -> "OK"; "STOP n" -> "OK"), served from a thread of its own so that it answers
// while the test thread waits in a channel call. Records every line it receives.

#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <map>

class QTcpServer;
class QTcpSocket;
class QThread;

class TestHub : public QObject
{
    Q_OBJECT

public:
    // Port 0 takes a free one.
    TestHub(const QString &name, std::map<int, QString> devices, const QHostAddress &address, quint16 port = 0);
    ~TestHub() override;

    // From now on the hub answers "HUB" with its name and then DEVICE lines of new numbers,
    // each with a product text of `productBytes`, as fast as they are read, without end.
    void FloodDevices(int productBytes);

    bool IsListening() const { return port != 0; }
    quint16 Port() const { return port; }
    QStringList Lines() const;
    int OpenConnections() const;

private:
    void Listen(const QHostAddress &address, quint16 wanted);
    void Accept();
    void Record(const QString &line);
    void Answer(QTcpSocket *socket);
    // Keeps a flooded connection's send queue full.
    static void Refill(QTcpSocket *socket, const QByteArray &product, int &next);

    const QString name;
    const std::map<int, QString> devices;
    QThread *thread;
    QTcpServer *server = nullptr;
    quint16 port = 0;
    mutable QMutex mutex;
    QStringList lines;
    int connections = 0;
    int floodProductBytes = 0; // 0: no flood
};
