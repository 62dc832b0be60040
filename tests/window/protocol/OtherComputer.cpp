/*
 * Acts as a second client on the loopback network. Requests go out through one socket, while
 * answers arrive on another, bound in the constructor so that it listens before the first request;
 * Next polls that one.
 */
#include "tests/window/protocol/OtherComputer.h"

#include "core/DeviceInfo.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QTest>

OtherComputer::OtherComputer(ProtocolWindow &fixture, const QString &strServerIp, const QString &strOwnIp)
    : serverIp(strServerIp), ownIp(strOwnIp), serverPort(fixture.Ports().server)
{
    // The server answers to the client port of the requester's "Ip": bind there.
    inbox.bind(QHostAddress(ownIp), fixture.Ports().client);
}

void OtherComputer::Send(int iAction, QJsonObject data)
{
    // insert replaces a key that is already there, so these four values win over the caller's.
    data.insert(QStringLiteral("CpuName"), QStringLiteral("OTHER-PC"));
    data.insert(QStringLiteral("Ip"), ownIp);
    data.insert(QStringLiteral("UserName"), DefaultUserName());
    data.insert(QStringLiteral("PassWord"), DefaultDevicePassword());
    outbox.writeDatagram(codec.Encode(iAction, data), QHostAddress(serverIp), serverPort);
}

EnvelopeCodec::Decoded OtherComputer::Next()
{
    // qWait runs the event loop, so the window under test keeps working during the wait.
    const QDeadlineTimer deadline(5000);
    while (!inbox.hasPendingDatagrams() && !deadline.hasExpired())
        QTest::qWait(10);
    return inbox.hasPendingDatagrams() ? codec.Decode(inbox.receiveDatagram().data()) : EnvelopeCodec::Decoded();
}
