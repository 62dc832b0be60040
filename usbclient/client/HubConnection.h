#pragma once
// One hub added to the client: the TCP line conversation with the server at its address.
// Learns the hub's name and devices ("HUB" -> "NAME", "DEVICE"..., "END"), uses devices
// ("USE <n>") and keeps the connection open while they are in use; closing it stops them.
// A device once asked for stays wanted until Close(): when the hub answers "BUSY" it is
// asked again every kRetryMs. A hub that cannot be reached or does not tell its devices is
// tried again on its own, after a pause that doubles from kRetryMs up to kMaxRetryMs and
// starts over once the hub told its devices; then the wanted uses are taken up again.
// What a hub tells is bounded: at most kMaxDevices devices, product texts cut to
// kMaxProductChars.

#include "usbclient/client/HubLog.h"

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <set>

class HubConnection : public QObject
{
public:
    // How long learning may take before the hub counts as not answering.
    static constexpr int kAnswerTimeoutMs = 400;
    // The first pause before a hub is tried again, and the longest.
    static constexpr int kRetryMs = 1500;
    static constexpr int kMaxRetryMs = 6000;
    static constexpr int kMaxDevices = 64;
    static constexpr int kMaxProductChars = 64;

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
    // Whether the hub told a device that the program has not asked for.
    bool HasDeviceNotAskedFor() const;

    // Asks the hub for device `number` and keeps wanting it; false when the hub has no such
    // device or is not connected.
    bool Use(int number);
    // Gives back every device in use, wants none any more and closes the connection.
    void Close();

    // One line as the hub sent it (its line end taken off).
    void HandleLine(const QByteArray &line);

private:
    void SendLine(const QByteArray &line);
    void ReadLines();
    void AddDevice(int number, QString product);
    // `complete`: the hub ended its list ("END") in time.
    void FinishLearning(bool complete);
    void Lost();
    // Asks again for every wanted device that is not in use; retries later what it cannot.
    void ResumeUses();
    // Tries the hub again after the current pause, which then doubles (up to kMaxRetryMs).
    void RetryLater();
    void Retry();
    void SendUse(int number);

    const QString ip;
    const quint16 port;
    QTcpSocket socket;
    HubLog log;
    QTimer answerTimer;
    QTimer retryTimer;
    QString name;
    std::map<int, QString> devices;
    // Asked for by the program; kept across lost connections.
    std::set<int> wanted;
    // "USE" sent on this connection and not answered "BUSY".
    std::set<int> inUse;
    // "USE" lines waiting for their answer, in the order sent.
    std::deque<int> useAnswers;
    std::function<void()> learned;
    bool learning = false;
    int retryDelayMs = kRetryMs;
    bool devicesCut = false;
};
