#pragma once
// One hub added to the client: the TCP line conversation with the server at its address.
// Learns the hub's name and devices ("HUB" -> "NAME", "DEVICE"..., "END"), uses devices
// ("USE <n>") and keeps the connection open while they are in use; closing it stops them.

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <map>
#include <set>

class HubConnection : public QObject
{
public:
    // How long learning may take before the hub counts as not answering.
    static constexpr int kAnswerTimeoutMs = 400;

    HubConnection(const QString &ip, quint16 port, QObject *parent = nullptr);
    ~HubConnection() override;

    // Connects (if needed) and asks for the hub's name and devices. `done` is called once,
    // when the list is complete or the hub did not answer in time; never synchronously.
    void Learn(std::function<void()> done);

    QString Ip() const { return ip; }
    // The hub's own name, or its address while it has not told it.
    QString Name() const { return name.isEmpty() ? ip : name; }
    // Device number -> product text.
    const std::map<int, QString> &Devices() const { return devices; }
    bool IsConnected() const { return socket.state() == QAbstractSocket::ConnectedState; }

    // Asks the hub for device `number`; false when it has no such device or is not connected.
    bool Use(int number);
    // Gives back every device in use and closes the connection.
    void Close();

private:
    void SendLine(const QByteArray &line);
    void ReadLines();
    void HandleLine(const QString &line);
    void FinishLearning();
    void Lost();

    const QString ip;
    const quint16 port;
    QTcpSocket socket;
    QTimer answerTimer;
    QString name;
    std::map<int, QString> devices;
    std::set<int> inUse;
    std::function<void()> learned;
    bool learning = false;
};
