// Choosing the local address: the reply socket moves to it, and requests name it.

#include "protocol/ActionCode.h"
#include "tests/window/protocol/PlayedServer.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include <QComboBox>
#include <QUdpSocket>
#include <QtTest>

namespace {
const QString kServerIp = QStringLiteral("127.0.0.2");
const QString kFirstIp = QStringLiteral("127.0.0.1");
const QString kSecondIp = QStringLiteral("127.0.0.3");

QJsonObject FreeReply() { return QJsonObject{{"State", 0}}; }
QJsonObject BusyReply() { return QJsonObject{{"State", 2}}; }
}

class TestWindowAddress : public QObject
{
    Q_OBJECT

private slots:
    void requestsAndRepliesFollowTheChosenAddress();

private:
    static void Choose(ProtocolWindow &fixture, const QString &ip)
    {
        QComboBox *box = fixture.AddressBox();
        if (box->findText(ip) < 0)
            box->addItem(ip);
        box->setCurrentText(ip);
    }
    static bool ClientPortFree(const QString &ip, quint16 port)
    {
        QUdpSocket probe;
        return probe.bind(QHostAddress(ip), port);
    }
};

void TestWindowAddress::requestsAndRepliesFollowTheChosenAddress()
{
    ProtocolWindow fixture(kFirstIp);
    const quint16 clientPort = fixture.Ports().client;
    PlayedServer server(kServerIp, fixture.Ports().server, clientPort);
    QVERIFY(server.IsBound());
    fixture.AddServer(kServerIp);
    QVERIFY(server.WaitForCount(Login, 1));
    QCOMPARE(server.Last(Login).data.value("Ip").toString(), kFirstIp);
    QVERIFY(!ClientPortFree(kFirstIp, clientPort));

    Choose(fixture, kSecondIp);
    QCOMPARE(fixture.Window().CurrentLocalIp(), kSecondIp);
    // The old address is let go; the next poll names the new one.
    QVERIFY(ClientPortFree(kFirstIp, clientPort));
    server.Clear();
    QVERIFY(server.WaitForCount(QueryState, 1, 5000));
    QCOMPARE(server.Last(QueryState).data.value("Ip").toString(), kSecondIp);

    // A reply to the old address is no longer received; one to the new address is.
    server.Send(QueryState, BusyReply(), kFirstIp);
    QTest::qWait(300);
    QVERIFY(fixture.Record(kServerIp)->state != DeviceState::Busy);
    server.Send(QueryState, FreeReply(), kSecondIp);
    QVERIFY(fixture.WaitForState(kServerIp, DeviceState::Free));

    // Back to the first address: bound there again.
    Choose(fixture, kFirstIp);
    QVERIFY(ClientPortFree(kSecondIp, clientPort));
    server.Send(QueryState, BusyReply(), kFirstIp);
    QVERIFY(fixture.WaitForState(kServerIp, DeviceState::Busy));
}

QTEST_MAIN(TestWindowAddress)
#include "tst_WindowAddress.moc"
