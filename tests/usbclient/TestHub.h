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
class QThread;

class TestHub : public QObject
{
    Q_OBJECT

public:
    // Port 0 takes a free one.
    TestHub(const QString &name, std::map<int, QString> devices, const QHostAddress &address, quint16 port = 0);
    ~TestHub() override;

    bool IsListening() const { return port != 0; }
    quint16 Port() const { return port; }
    QStringList Lines() const;
    int OpenConnections() const;

private:
    void Listen(const QHostAddress &address, quint16 wanted);
    void Accept();
    void Record(const QString &line);

    const QString name;
    const std::map<int, QString> devices;
    QThread *thread;
    QTcpServer *server = nullptr;
    quint16 port = 0;
    mutable QMutex mutex;
    QStringList lines;
    int connections = 0;
};
