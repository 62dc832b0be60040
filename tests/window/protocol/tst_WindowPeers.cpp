// What any host on the network can make the real window do: unsolicited search replies
// and disconnect notices (sent by the real emulator from runs of addresses), and bytes
// that end up in the log.

#include "tests/window/protocol/PlayedServer.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include "core/DeviceInfo.h"
#include "dialogs/AddDevice.h"
#include "core/ActionCode.h"
#include "protocol/ReplyHandler.h"
#include "tests/support/LogRecorder.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest>

#include <functional>

namespace {

const QString kLocalIp = QStringLiteral("127.0.0.1");
const QString kServerIp = QStringLiteral("127.0.0.2");
const QString kPeerIp = QStringLiteral("127.0.0.51");
const QByteArray kServers = R"([{"Address": "127.0.0.2", "HostName": "PS-Two"}])";
const QString kBoxText = QStringLiteral("Device disconnected by ");

// Disconnect boxes shown so far: the open ones and those the fixture closed.
int DisconnectBoxes(const ProtocolWindow &fixture)
{
    int boxes = 0;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        boxes += box && box->isVisible() && box->text().startsWith(kBoxText) ? 1 : 0;
    }
    for (const QString &text : fixture.ClosedBoxTexts())
        boxes += text.startsWith(kBoxText) ? 1 : 0;
    return boxes;
}

// Runs `body` while the Add action's search runs (its dialog is modal), then cancels the dialog.
bool DuringSearch(ProtocolWindow &fixture, const std::function<void()> &body)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        body();
        ran = true;
        fixture.Window().AddDeviceDialog()->reject();
    });
    QTest::mouseClick(fixture.Button("btnAdd"), Qt::LeftButton);
    return ran;
}

// Bytes from kPeerIp to the window: the scrambled, Base64 form the window reads.
void SendRaw(ProtocolWindow &fixture, QUdpSocket &socket, const QByteArray &plain)
{
    socket.writeDatagram(EnvelopeCodec().ScrambleBytes(plain).toBase64(), QHostAddress(kLocalIp), fixture.Ports().client);
}

} // namespace

class TestWindowPeers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchRepliesOutsideASearchAreDropped();
    void aSearchKeepsAtMostTheLimit();
    void noticesOpenBoxesOnlyForDevicesHeldHere_data();
    void noticesOpenBoxesOnlyForDevicesHeldHere();
    void peerBytesStayOneLogLine_data();
    void peerBytesStayOneLogLine();
    void floodOfUnreadableDatagramsWritesOneLineASecond();
};

void TestWindowPeers::searchRepliesOutsideASearchAreDropped()
{
    ProtocolWindow fixture(kLocalIp);
    QCOMPARE(fixture.StartServers(kServers), QString());
    QCOMPARE(fixture.Servers().Control(QStringLiteral("search-replies 127.0.0.1 127.0.20.1 50")), QStringLiteral("OK 50"));
    QTest::qWait(500);
    QCOMPARE(FoundServerCount(fixture.Window()), 0);
}

// A search finds at most the limit, and nothing more enters once it is over.
void TestWindowPeers::aSearchKeepsAtMostTheLimit()
{
    ProtocolWindow fixture(kLocalIp);
    QCOMPARE(fixture.StartServers(kServers), QString());
    const int limit = ReplyHandler::kMaxFoundServers;
    QVERIFY(DuringSearch(fixture, [&] {
        QCOMPARE(fixture.Servers().Control(QStringLiteral("search-replies 127.0.0.1 127.0.20.1 %1").arg(limit + 100)),
                 QStringLiteral("OK %1").arg(limit + 100));
        QTRY_COMPARE_WITH_TIMEOUT(FoundServerCount(fixture.Window()), limit, 2000);
        QTest::qWait(300);
        QCOMPARE(FoundServerCount(fixture.Window()), limit);
    }));
    QVERIFY(!fixture.Window().AddDeviceDialog()->isVisible());
    // The dialog lists what the search found until the next Add.
    QTest::qWait(5000);
    QCOMPARE(fixture.Servers().Control(QStringLiteral("search-replies 127.0.0.1 127.0.40.1 10")), QStringLiteral("OK 10"));
    QTest::qWait(300);
    QCOMPARE(FoundServerCount(fixture.Window()), limit);
    QVERIFY(!fixture.Window().Registry().find(QStringLiteral("127.0.40.1")));
}

void TestWindowPeers::noticesOpenBoxesOnlyForDevicesHeldHere_data()
{
    QTest::addColumn<QString>("senders"); // "strangers", "found" or "added"
    QTest::newRow("100 strangers") << "strangers";
    QTest::newRow("100 servers found by a search") << "found";
    QTest::newRow("an added server whose device is free") << "added";
}

// Only a server whose device this computer holds or has just held may say it lost it
// (the box for that case: tst_WindowOperate).
void TestWindowPeers::noticesOpenBoxesOnlyForDevicesHeldHere()
{
    QFETCH(QString, senders);
    ProtocolWindow fixture(kLocalIp);
    fixture.SetBoxPatience(60000);
    QCOMPARE(fixture.StartServers(kServers), QString());
    const QString searchReplies = QStringLiteral("search-replies 127.0.0.1 127.0.20.1 100");
    const QString notices = QStringLiteral("force-notices 127.0.0.1 127.0.20.1 100");
    if (senders == QLatin1String("strangers")) {
        QCOMPARE(fixture.Servers().Control(searchReplies), QStringLiteral("OK 100"));
        QTest::qWait(300);
        QCOMPARE(fixture.Servers().Control(notices), QStringLiteral("OK 100"));
    } else if (senders == QLatin1String("found")) {
        QVERIFY(DuringSearch(fixture, [&] {
            QCOMPARE(fixture.Servers().Control(searchReplies), QStringLiteral("OK 100"));
            QTRY_COMPARE_WITH_TIMEOUT(FoundServerCount(fixture.Window()), 100, 2000);
        }));
        QCOMPARE(fixture.Servers().Control(notices), QStringLiteral("OK 100"));
    } else {
        fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
        QVERIFY(fixture.WaitForState(kServerIp, Free));
        QCOMPARE(fixture.Servers().Control(QStringLiteral("force-notices 127.0.0.1 127.0.0.2 1")), QStringLiteral("OK 1"));
    }
    QTest::qWait(500);
    QCOMPARE(DisconnectBoxes(fixture), 0);
    if (senders == QLatin1String("added"))
        QCOMPARE(fixture.Record(kServerIp)->state, int(Free));
    CloseAllBoxes();
}

void TestWindowPeers::peerBytesStayOneLogLine_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("marker"); // what the log line of this datagram holds
    QTest::newRow("unreadable datagram") << false << "Error :parsing json file-data:";
    QTest::newRow("release answer") << true << ",Result:";
}

// A datagram cannot write a line of its own, nor a terminal's escape codes, nor a line
// of kilobytes.
void TestWindowPeers::peerBytesStayOneLogLine()
{
    QFETCH(bool, readable);
    QFETCH(QString, marker);
    ProtocolWindow fixture(kLocalIp);
    PlayedServer peer(kPeerIp, 0, fixture.Ports().client);
    fixture.AddServer(kPeerIp);
    const QByteArray forged = "x\nZarnVirtualUSB-ReplyHandler::HandleLogin-1 Device 10.0.0.9 login success\x1b[2J"
                              + QByteArray(5000, 'A');
    LogRecorder log;
    if (readable) {
        peer.Send(Disconnect, {{QStringLiteral("Result"), QString::fromUtf8(forged)}});
    } else {
        QUdpSocket socket;
        socket.bind(QHostAddress(kPeerIp), 0);
        SendRaw(fixture, socket, forged);
    }
    QTRY_VERIFY_WITH_TIMEOUT(log.AnyLineContains(marker), 3000);
    for (const QString &line : log.Lines()) {
        QVERIFY2(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\x1b')), qPrintable(line.left(200)));
        QVERIFY2(line.size() < 600, qPrintable(line.left(200)));
    }
    QCOMPARE(log.Count(QStringLiteral("\\nZarnVirtualUSB-ReplyHandler::HandleLogin-1 Device 10.0.0.9 login success\\u001b[2J")), 1);
}

void TestWindowPeers::floodOfUnreadableDatagramsWritesOneLineASecond()
{
    ProtocolWindow fixture(kLocalIp);
    QUdpSocket socket;
    QVERIFY(socket.bind(QHostAddress(kPeerIp), 0));
    const QString marker = QStringLiteral("Error :parsing json file-data:");
    LogRecorder log;
    for (int i = 0; i < 2000; ++i)
        SendRaw(fixture, socket, "garbage " + QByteArray::number(i));
    QTest::qWait(700);
    QCOMPARE(log.Count(marker), 1);
    QTest::qWait(500);
    SendRaw(fixture, socket, "one more");
    QTRY_COMPARE_WITH_TIMEOUT(log.Count(marker), 2, 2000);
    QVERIFY(log.Lines().filter(marker).last().contains(QStringLiteral("more held back)")));
}

QTEST_MAIN(TestWindowPeers)
#include "tst_WindowPeers.moc"
