#include "TestHub.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <memory>

TestHub::TestHub(const QString &hubName, std::map<int, QString> hubDevices, const QHostAddress &address, quint16 wanted)
    : name(hubName)
    , devices(std::move(hubDevices))
    , thread(new QThread)
{
    moveToThread(thread);
    thread->start();
    QMetaObject::invokeMethod(this, [&] { Listen(address, wanted); }, Qt::BlockingQueuedConnection);
}

TestHub::~TestHub()
{
    QMetaObject::invokeMethod(this, [this] {
        // Connections closed by the teardown are not counted or answered any more.
        for (QTcpSocket *socket : server->findChildren<QTcpSocket *>())
            socket->disconnect(this);
        delete server;
        QThread::currentThread()->quit();
    }, Qt::BlockingQueuedConnection);
    thread->wait(5000);
    delete thread;
}

QStringList TestHub::Lines() const
{
    QMutexLocker locker(&mutex);
    return lines;
}

int TestHub::OpenConnections() const
{
    QMutexLocker locker(&mutex);
    return connections;
}

void TestHub::Listen(const QHostAddress &address, quint16 wanted)
{
    server = new QTcpServer;
    connect(server, &QTcpServer::newConnection, this, &TestHub::Accept);
    if (server->listen(address, wanted))
        port = server->serverPort();
}

void TestHub::Accept()
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        socket->setParent(server);
        {
            QMutexLocker locker(&mutex);
            ++connections;
        }
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            {
                QMutexLocker locker(&mutex);
                --connections;
            }
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QString line = QString::fromUtf8(socket->readLine()).trimmed();
                Record(line);
                if (line == QLatin1String("HUB")) {
                    Answer(socket);
                } else if (line.startsWith(QLatin1String("USE ")) || line.startsWith(QLatin1String("STOP "))) {
                    socket->write("OK\n");
                }
            }
        });
    }
}

void TestHub::FloodDevices(int productBytes)
{
    QMetaObject::invokeMethod(this, [this, productBytes] { floodProductBytes = productBytes; },
                              Qt::BlockingQueuedConnection);
}

void TestHub::Answer(QTcpSocket *socket)
{
    socket->write("NAME " + name.toUtf8() + '\n');
    if (floodProductBytes > 0) {
        const QByteArray product(floodProductBytes, 'p');
        auto next = std::make_shared<int>(1);
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket, product, next] { Refill(socket, product, *next); });
        Refill(socket, product, *next);
        return;
    }
    for (const auto &device : devices)
        socket->write("DEVICE " + QByteArray::number(device.first) + ' ' + device.second.toUtf8() + '\n');
    socket->write("END\n");
}

void TestHub::Refill(QTcpSocket *socket, const QByteArray &product, int &next)
{
    constexpr qint64 kQueueBytes = 256 * 1024;
    while (socket->bytesToWrite() < kQueueBytes)
        socket->write("DEVICE " + QByteArray::number(next++) + ' ' + product + '\n');
}

void TestHub::Record(const QString &line)
{
    QMutexLocker locker(&mutex);
    lines << line;
}
