#pragma once
// The six commands of the client's channel and their replies. Hubs are kept by address
// in the order they were named (added, or named again by "MANUAL HUB ADD").

#include "usbclient/client/HubConnection.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class HubCommands : public QObject
{
public:
    // Every reply fits in one read of the program's 1024-byte buffer.
    static constexpr int kMaxReplyBytes = 1024;
    static constexpr quint16 kDefaultHubPort = 7575;

    explicit HubCommands(quint16 hubPort = kDefaultHubPort, QObject *parent = nullptr);
    ~HubCommands() override;

    // Handles one command. `reply` gets the reply at once, or for a hub being added as
    // soon as the hub has told its devices (or did not answer in time).
    void Handle(const QString &command, std::function<void(const QByteArray &)> reply);

private:
    // Whole lines joined by "\n", at most kMaxReplyBytes of them.
    class Reply
    {
    public:
        Reply();
        // False, and nothing added, when the line does not fit in what is left.
        bool Add(const QString &line);
        // Whether even the shortest line would not fit any more.
        bool Full() const;
        QByteArray Text() const;

    private:
        QByteArray text;
    };

    QByteArray HubList() const;
    QByteArray DeviceList() const;
    void AddHub(const QString &ip, std::function<void(const QByteArray &)> reply);
    QByteArray UseDevice(const QString &address);
    QByteArray RemoveHub(const QString &ip);
    QByteArray RemoveAll();

    const quint16 hubPort;
    std::vector<std::unique_ptr<HubConnection>> hubs;
};
