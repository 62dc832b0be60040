// Choosing the local address: the reply socket moves to it, requests name it and a search
// goes out on its network.

#include "core/ActionCode.h"
#include "tests/window/protocol/PlayedServer.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include "dialogs/AddDevice.h"
#include "protocol/EnvelopeCodec.h"

#include <QComboBox>
#include <QNetworkDatagram>
#include <QProcess>
#include <QPushButton>
#include <QUdpSocket>
#include <QtTest>

namespace {
const QString kServerIp = QStringLiteral("127.0.0.2");
const QString kFirstIp = QStringLiteral("127.0.0.1");
const QString kSecondIp = QStringLiteral("127.0.0.3");

QJsonObject FreeReply() { return QJsonObject{{QStringLiteral("State"), 0}}; }
QJsonObject BusyReply() { return QJsonObject{{QStringLiteral("State"), 2}}; }
}

class TestWindowAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestsAndRepliesFollowTheChosenAddress();
    void searchGoesOutOnTheChosenNetwork();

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
    QCOMPARE(server.Last(Login).data.value(QStringLiteral("Ip")).toString(), kFirstIp);
    QVERIFY(!ClientPortFree(kFirstIp, clientPort));

    Choose(fixture, kSecondIp);
    QCOMPARE(fixture.Window().CurrentLocalIp(), kSecondIp);
    // The old address is let go; the next poll names the new one.
    QVERIFY(ClientPortFree(kFirstIp, clientPort));
    server.Clear();
    QVERIFY(server.WaitForCount(QueryState, 1, 5000));
    QCOMPARE(server.Last(QueryState).data.value(QStringLiteral("Ip")).toString(), kSecondIp);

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

// Two networks of this computer (veth pairs in the test's own network namespace):
// after the address changes, Add searches on the new network, naming the new address.
void TestWindowAddress::searchGoesOutOnTheChosenNetwork()
{
    if (qEnvironmentVariableIntValue("ZARN_PRIVATE_NETWORK") != 1)
        QSKIP("adds network interfaces, so it runs only in a network of its own (scripts/isolated.sh)");
    const QStringList networks{QStringLiteral("198.18.5"), QStringLiteral("198.18.6")};
    for (int i = 0; i < networks.size(); ++i) {
        const QString name = QStringLiteral("zarn%1").arg(i);
        const QString peer = name + QStringLiteral("-peer");
        QCOMPARE(QProcess::execute(QStringLiteral("ip"),
                                   {QStringLiteral("link"), QStringLiteral("add"), name, QStringLiteral("type"),
                                    QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), peer}),
                 0);
        QCOMPARE(
            QProcess::execute(QStringLiteral("ip"),
                              {QStringLiteral("addr"), QStringLiteral("add"), networks[i] + QStringLiteral(".1/24"),
                               QStringLiteral("brd"), QStringLiteral("+"), QStringLiteral("dev"), name}),
            0);
        QCOMPARE(QProcess::execute(QStringLiteral("ip"), {QStringLiteral("link"), QStringLiteral("set"), peer, QStringLiteral("up")}), 0);
        QCOMPARE(QProcess::execute(QStringLiteral("ip"), {QStringLiteral("link"), QStringLiteral("set"), name, QStringLiteral("up")}), 0);
    }
    ProtocolWindow fixture(networks[0] + QStringLiteral(".1"));
    QUdpSocket servers; // every server of both networks hears broadcasts on the server port
    QVERIFY(servers.bind(QHostAddress::AnyIPv4, fixture.Ports().server));

    for (const QString &network : {networks[0], networks[1], networks[0]}) {
        Choose(fixture, network + QStringLiteral(".1"));
        QNetworkDatagram search;
        QTimer::singleShot(0, [&] {
            if (QTest::qWaitFor([&] { return servers.hasPendingDatagrams(); }, 3000))
                search = servers.receiveDatagram();
            fixture.Window().AddDeviceDialog()->reject();
        });
        fixture.Button("btnAdd")->click();
        QVERIFY2(search.isValid(), qPrintable(QStringLiteral("no search on ") + network));
        QCOMPARE(search.destinationAddress(), QHostAddress(network + QStringLiteral(".255")));
        QCOMPARE(search.senderAddress(), QHostAddress(network + QStringLiteral(".1")));
        const EnvelopeCodec::Decoded decoded = EnvelopeCodec().Decode(search.data());
        QCOMPARE(decoded.action, int(Search));
        QCOMPARE(decoded.data.value(QStringLiteral("Ip")).toString(), network + QStringLiteral(".1"));
        // The rest of this search's countdown is not waited for.
        QTest::qWait(100);
        while (servers.hasPendingDatagrams())
            servers.receiveDatagram();
    }
}

QTEST_MAIN(TestWindowAddress)
#include "tst_WindowAddress.moc"
