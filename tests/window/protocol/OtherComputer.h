#pragma once
// Another computer on the servers' network, at its own loopback address: it speaks to a
// server of the fixture's emulator with the factory account and receives its answers.

#include "protocol/EnvelopeCodec.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include <QJsonObject>
#include <QUdpSocket>

class OtherComputer
{
public:
    OtherComputer(ProtocolWindow &fixture, const QString &strServerIp,
                  const QString &strOwnIp = QStringLiteral("127.0.0.4"));

    // One request with this computer's name "OTHER-PC", address and the factory account.
    void Send(int iAction, QJsonObject data);
    // The next message the server sent to this computer (an empty one after 5 s).
    EnvelopeCodec::Decoded Next();

private:
    QUdpSocket outbox;
    QUdpSocket inbox;
    QString serverIp;
    QString ownIp;
    quint16 serverPort;
    EnvelopeCodec codec;
};
