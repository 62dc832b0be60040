// The operate button by real clicks, with the real emulator and our real USB client:
// request, attach, release, detach, and forcing another computer off a device.

#include "tests/window/protocol/OtherComputer.h"
#include "tests/window/protocol/PlayedServer.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include "core/DeviceInfo.h"
#include "core/ActionCode.h"

#include <QHostInfo>
#include <QDeadlineTimer>
#include "devices/DeviceTableView.h"

#include <QMessageBox>
#include <QNetworkDatagram>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QString kLocalIp = QStringLiteral("127.0.0.1");
const QString kServerIp = QStringLiteral("127.0.0.2");
const QString kOtherIp = QStringLiteral("127.0.0.4");
const QByteArray kServers = R"([{"Address": "127.0.0.2", "HostName": "PS-Two"}])";

// The emulator's view of its server, e.g. "device=occupied" or "hub=127.0.0.1".
QString ServerState(ProtocolWindow &fixture)
{
    return fixture.Servers().Control(QStringLiteral("state ") + kServerIp);
}

} // namespace

class TestWindowOperate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestAttachReleaseDetach();
    void forceAnotherComputerOff();
    void connectWhenFree_data();
    void connectWhenFree();
    void loserSeesOneBoxPerServer();
    void eachLostServerHasItsOwnBox();
    void buttonActsOnItsOwnRow();

private:
    void TakeDevice(ProtocolWindow &fixture);
    // The server held by another computer for 300 s, added here and seen so; null on failure.
    std::unique_ptr<OtherComputer> HeldByOther(ProtocolWindow &fixture);
};

// Free → click → granted → attached through the client → click → released → detached.
void TestWindowOperate::TakeDevice(ProtocolWindow &fixture)
{
    QCOMPARE(fixture.StartServers(kServers), QString());
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    fixture.ClickOperate(kServerIp);
    QVERIFY(!fixture.OperateButton(kServerIp)->isEnabled());
    // Until the answer, the row says what it waits for.
    QCOMPARE(fixture.OperateButton(kServerIp)->text(), QStringLiteral("Requesting…"));
    QTRY_VERIFY_WITH_TIMEOUT(ServerState(fixture).contains(QStringLiteral("device=occupied holder=127.0.0.1")), 3000);
    QVERIFY(fixture.WaitForState(kServerIp, OccupiedBySelf));
    QCOMPARE(fixture.OperateButton(kServerIp)->text(), QStringLiteral("Disconnect"));
    QVERIFY(fixture.OperateButton(kServerIp)->isEnabled());
}

std::unique_ptr<OtherComputer> TestWindowOperate::HeldByOther(ProtocolWindow &fixture)
{
    if (!fixture.StartServers(kServers).isEmpty())
        return nullptr;
    auto other = std::make_unique<OtherComputer>(fixture, kServerIp);
    other->Send(Request, {{QStringLiteral("UserTime"), QStringLiteral("300")}});
    if (other->Next().data.value(QStringLiteral("Result")).toString() != QStringLiteral("Success"))
        return nullptr;
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    if (!fixture.WaitForState(kServerIp, OccupiedByOther))
        return nullptr;
    return other;
}

void TestWindowOperate::requestAttachReleaseDetach()
{
    ProtocolWindow fixture(kLocalIp);
    TakeDevice(fixture);
    // The emulator counts whole seconds left, rounded up, from its grant on.
    QVERIFY(fixture.Bar(kServerIp)->maximum() >= 498 && fixture.Bar(kServerIp)->maximum() <= 500);

    // The next countdown tick attaches the device: the hub sees our client use it.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.Record(kServerIp)->attached, 4000);
    QTRY_VERIFY_WITH_TIMEOUT(ServerState(fixture).contains(QStringLiteral("hub=127.0.0.1")), 3000);

    fixture.ClickOperate(kServerIp);
    QCOMPARE(fixture.OperateButton(kServerIp)->text(), QStringLiteral("Releasing…"));
    QVERIFY(fixture.WaitForState(kServerIp, Offline));
    QVERIFY(!fixture.Record(kServerIp)->attached);
    QCOMPARE(fixture.OperateButton(kServerIp)->text(), QStringLiteral("Connect"));
    QTRY_VERIFY_WITH_TIMEOUT(ServerState(fixture).contains(QStringLiteral("hub=-")), 3000);
    QVERIFY(ServerState(fixture).contains(QStringLiteral("device=free")));
    // After the poll pause the server is polled again and shows Free.
    QVERIFY(fixture.WaitForState(kServerIp, Free, 10000));
    QVERIFY(fixture.ClosedBoxTexts().isEmpty());
}

void TestWindowOperate::forceAnotherComputerOff()
{
    ProtocolWindow fixture(kLocalIp);
    std::unique_ptr<OtherComputer> holder = HeldByOther(fixture);
    QVERIFY(holder);
    OtherComputer &other = *holder;
    QCOMPARE(fixture.Record(kServerIp)->occupiedIp, kOtherIp);
    QCOMPARE(fixture.OperateButton(kServerIp)->text(), QStringLiteral("Forced Disconnect"));
    QVERIFY(fixture.Bar(kServerIp)->format().startsWith(QStringLiteral("OTHER-PC Occupied:")));

    fixture.ClickOperate(kServerIp);
    QVERIFY(fixture.WaitForState(kServerIp, Offline));
    const EnvelopeCodec::Decoded lost = other.Next();
    QCOMPARE(lost.action, int(ForceDisconnect));
    QCOMPARE(lost.data.value(QStringLiteral("CpuName")).toString(), QHostInfo::localHostName());
    QCOMPARE(lost.data.value(QStringLiteral("Ip")).toString(), kLocalIp);
    QVERIFY(ServerState(fixture).contains(QStringLiteral("device=free")));
    // The winner is shown no box.
    QVERIFY(VisibleBoxes(QStringLiteral("Device disconnected by OTHER-PC:127.0.0.4")).isEmpty());
}

// Losing the device shows one box; a repeated notice changes the state again but
// opens no second box for the same server while the first is open.
void TestWindowOperate::loserSeesOneBoxPerServer()
{
    ProtocolWindow fixture(kLocalIp);
    TakeDevice(fixture);
    OtherComputer other(fixture, kServerIp);
    other.Send(ForceDisconnect, {});
    QCOMPARE(other.Next().data.value(QStringLiteral("Result")).toString(), QStringLiteral("Success"));

    const QString text = QStringLiteral("Device disconnected by OTHER-PC:127.0.0.4");
    QVERIFY(fixture.WaitForState(kServerIp, Offline));
    QTRY_COMPARE_WITH_TIMEOUT(VisibleBoxes(text).size(), 1, 2000);
    QMessageBox *box = VisibleBoxes(text).first();
    QCOMPARE(box->windowTitle(), QStringLiteral("Warning"));
    QVERIFY(box->isModal());

    // The same notice again, from the server's address, after the row went back to Free.
    PlayedServer sameServer(kServerIp, 0, fixture.Ports().client);
    for (int repeat = 0; repeat < 2; ++repeat) {
        sameServer.Send(QueryState, {{QStringLiteral("State"), 0}});
        QVERIFY(fixture.WaitForState(kServerIp, Free, 3000));
        sameServer.Send(ForceDisconnect,
                        {{QStringLiteral("CpuName"), QStringLiteral("OTHER-PC")},
                         {QStringLiteral("Ip"), kOtherIp},
                         {QStringLiteral("Result"), QStringLiteral("Disconnected")}});
        QVERIFY(fixture.WaitForState(kServerIp, Offline, 3000));
        QCOMPARE(fixture.Record(kServerIp)->pollPause, 2);
        QCOMPARE(VisibleBoxes(text).size(), 1);
    }
    // Once it is closed, the next notice shows a box again, even in the same event-loop
    // pass, before the closed box is deleted.
    box->done(QMessageBox::Ok);
    QVERIFY(VisibleBoxes(text).isEmpty());
    sameServer.Send(ForceDisconnect,
                    {{QStringLiteral("CpuName"), QStringLiteral("OTHER-PC")},
                     {QStringLiteral("Ip"), kOtherIp},
                     {QStringLiteral("Result"), QStringLiteral("Disconnected")}});
    QTRY_COMPARE_WITH_TIMEOUT(VisibleBoxes(text).size(), 1, 2000);
    CloseAllBoxes();
}

// Two servers change hands at once, each to another computer: each loss is told in a box
// of its own naming who took that server's device, while a repeated notice adds none.
void TestWindowOperate::eachLostServerHasItsOwnBox()
{
    ProtocolWindow fixture(kLocalIp);
    fixture.SetBoxPatience(60000);
    const QString secondIp = QStringLiteral("127.0.0.3");
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.2", "HostName": "PS-Two"},
                                     {"Address": "127.0.0.3", "HostName": "PS-Three"}])"),
             QString());
    for (const QString &ip : {kServerIp, secondIp}) {
        fixture.AddServer(ip, ip == kServerIp ? QStringLiteral("PS-Two") : QStringLiteral("PS-Three"));
        QVERIFY(fixture.WaitForState(ip, Free));
        fixture.ClickOperate(ip);
        QVERIFY(fixture.WaitForState(ip, OccupiedBySelf));
    }
    OtherComputer first(fixture, kServerIp, kOtherIp);
    OtherComputer second(fixture, secondIp, QStringLiteral("127.0.0.5"));
    first.Send(ForceDisconnect, {});
    second.Send(ForceDisconnect, {});
    QCOMPARE(first.Next().data.value(QStringLiteral("Result")).toString(), QStringLiteral("Success"));
    QCOMPARE(second.Next().data.value(QStringLiteral("Result")).toString(), QStringLiteral("Success"));
    const QString firstText = QStringLiteral("Device disconnected by OTHER-PC:127.0.0.4");
    const QString secondText = QStringLiteral("Device disconnected by OTHER-PC:127.0.0.5");
    QTRY_COMPARE_WITH_TIMEOUT(VisibleBoxes(firstText).size(), 1, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(VisibleBoxes(secondText).size(), 1, 3000);

    // The first server tells its loss again: still one box for it, and the other's stays.
    PlayedServer sameServer(kServerIp, 0, fixture.Ports().client);
    sameServer.Send(ForceDisconnect, {{QStringLiteral("CpuName"), QStringLiteral("OTHER-PC")},
                                      {QStringLiteral("Ip"), kOtherIp},
                                      {QStringLiteral("Result"), QStringLiteral("Disconnected")}});
    QTest::qWait(500);
    QCOMPARE(VisibleBoxes(firstText).size(), 1);
    QCOMPARE(VisibleBoxes(secondText).size(), 1);
    CloseAllBoxes();
}

// The second row's button takes the second server's device; only that button waits
// disabled for the answer, the first row's stays usable and its server free.
void TestWindowOperate::buttonActsOnItsOwnRow()
{
    ProtocolWindow fixture(kLocalIp);
    const QString thirdIp = QStringLiteral("127.0.0.3");
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.2", "HostName": "PS-Two"},
                                      {"Address": "127.0.0.3", "HostName": "PS-Three"}])"), QString());
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    fixture.AddServer(thirdIp, QStringLiteral("PS-Three"));
    QCOMPARE(fixture.Row(thirdIp), 1);
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    QVERIFY(fixture.WaitForState(thirdIp, Free));

    fixture.ClickOperate(thirdIp);
    QVERIFY(!fixture.OperateButton(thirdIp)->isEnabled());
    QVERIFY(fixture.OperateButton(kServerIp)->isEnabled());
    QVERIFY(fixture.WaitForState(thirdIp, OccupiedBySelf));
    QVERIFY(fixture.Servers().Control(QStringLiteral("state ") + thirdIp).contains(QStringLiteral("device=occupied holder=127.0.0.1")));
    QVERIFY(ServerState(fixture).contains(QStringLiteral("device=free")));
    QCOMPARE(fixture.Record(kServerIp)->state, int(Free));
}

void TestWindowOperate::connectWhenFree_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("otherWinsFirst");
    QTest::newRow("taken when free") << false << false;
    QTest::newRow("cancelled by a second click") << true << false;
    QTest::newRow("taken after another computer wins it first") << false << true;
}

void TestWindowOperate::connectWhenFree()
{
    QFETCH(bool, cancelled);
    QFETCH(bool, otherWinsFirst);
    ProtocolWindow fixture(kLocalIp);
    std::unique_ptr<OtherComputer> holder = HeldByOther(fixture);
    QVERIFY(holder);
    OtherComputer &other = *holder;

    QPushButton *wait = fixture.Window().Table().WaitButtonAt(fixture.Row(kServerIp));
    QVERIFY(wait && wait->isVisible());
    QCOMPARE(wait->text(), QStringLiteral("Connect when free"));
    const QColor offColour = wait->grab().toImage().pixelColor(wait->width() / 2, 4);
    wait->click();
    QVERIFY(wait->isChecked());
    // Armed shows: the button looks pressed in, and its tooltip says so and how to cancel.
    QCOMPARE(wait->toolTip(), QStringLiteral("Waiting to take the printer as soon as it is free. Click to cancel."));
    QVERIFY(wait->grab().toImage().pixelColor(wait->width() / 2, 4) != offColour);
    if (cancelled) {
        wait->click();
        QCOMPARE(wait->toolTip(), QStringLiteral("Take the printer as soon as the other computer lets it go."));
        QCOMPARE(wait->grab().toImage().pixelColor(wait->width() / 2, 4), offColour);
    }

    // The other computer lets go; the next poll finds the device free.
    other.Send(Disconnect, {});
    QCOMPARE(other.Next().data.value(QStringLiteral("Result")).toString(), QStringLiteral("Success"));
    if (otherWinsFirst) {
        // A third computer takes it before this one's poll sees it free, then holds it a while.
        OtherComputer third(fixture, kServerIp, QStringLiteral("127.0.0.5"));
        third.Send(Request, {{QStringLiteral("UserTime"), QStringLiteral("300")}});
        QCOMPARE(third.Next().data.value(QStringLiteral("Result")).toString(), QStringLiteral("Success"));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.Record(kServerIp)->occupiedIp, QStringLiteral("127.0.0.5"), 6000);
        QTest::qWait(2500); // a poll or more with the device held by the third computer
        QVERIFY(ServerState(fixture).contains(QStringLiteral("holder=127.0.0.5")));
        QVERIFY(wait->isVisible() && wait->isChecked());
        third.Send(Disconnect, {});
        QCOMPARE(third.Next().data.value(QStringLiteral("Result")).toString(), QStringLiteral("Success"));
    }
    if (cancelled) {
        QVERIFY(fixture.WaitForState(kServerIp, Free));
        QTest::qWait(2500); // a poll or more with the device free
        QCOMPARE(int(fixture.Record(kServerIp)->state), int(Free));
        QVERIFY(ServerState(fixture).contains(QStringLiteral("device=free")));
        return;
    }
    QVERIFY(fixture.WaitForState(kServerIp, OccupiedBySelf, 8000));
    QVERIFY(ServerState(fixture).contains(QStringLiteral("holder=127.0.0.1")));
    // And it is here: the USB client uses the device.
    QTRY_VERIFY_WITH_TIMEOUT(ServerState(fixture).contains(QStringLiteral("hub=127.0.0.1")), 4000);
    QVERIFY(!wait->isVisible());
    QVERIFY(!wait->isChecked());
    // Told it is ours: without a notification service on this bus, by a box.
    QTRY_VERIFY([] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible() && box->windowTitle() == QStringLiteral("Printer is yours"))
                return box->text() == QStringLiteral("PS-Two (127.0.0.2) is now held by this computer.");
        }
        return false;
    }());
}

QTEST_MAIN(TestWindowOperate)
#include "tst_WindowOperate.moc"
