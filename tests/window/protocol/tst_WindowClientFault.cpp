// A release while our USB client's channel is gone (the client runs, so it is not started
// again): the warning box opens after the registry lock is released, so the timers that
// run inside the box's loop poll and handle replies as usual, and the window stays usable
// afterwards.

#include "tests/window/protocol/ProtocolWindow.h"

#include "core/DeviceInfo.h"
#include "core/ActionCode.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kServerIp = QStringLiteral("127.0.0.2");

QString ServerState(ProtocolWindow &fixture)
{
    return fixture.Servers().Control(QStringLiteral("state ") + kServerIp);
}

} // namespace

class TestWindowClientFault : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void releaseWithoutClientDoesNotHang();
};

void TestWindowClientFault::releaseWithoutClientDoesNotHang()
{
    ProtocolWindow fixture;
    fixture.SetBoxPatience(15000);
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.2", "HostName": "PS-Two"}])"), QString());
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    fixture.ClickOperate(kServerIp);
    QVERIFY(fixture.WaitForState(kServerIp, OccupiedBySelf));
    QTRY_VERIFY_WITH_TIMEOUT(fixture.Record(kServerIp)->attached, 4000);

    QVERIFY(QFile::remove(QStringLiteral("/tmp/vhclient")));

    // Watched from inside the warning's own event loop: the poll tick must take the
    // registry lock there (pause 2, 1, then a query) and the emulator's answer must be
    // handled, which moves the row to Free while the box is still open.
    const QString warning = QStringLiteral("initialization failed(2)");
    bool boxSeen = false;
    bool freeWhileOpen = false;
    QTimer inside;
    QObject::connect(&inside, &QTimer::timeout, [&] {
        const QList<QMessageBox *> boxes = VisibleBoxes(warning);
        if (boxes.isEmpty())
            return;
        boxSeen = true;
        if (fixture.Record(kServerIp)->state == Free) {
            freeWhileOpen = true;
            boxes.first()->done(QMessageBox::Ok);
        }
    });
    inside.start(50);

    fixture.ClickOperate(kServerIp);
    QTRY_VERIFY_WITH_TIMEOUT(boxSeen, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(freeWhileOpen, 12000);
    inside.stop();
    QVERIFY(fixture.ClosedBoxTexts().isEmpty());
    QVERIFY(!fixture.Record(kServerIp)->attached);
    QVERIFY(ServerState(fixture).contains(QStringLiteral("device=free")));

    // Still usable: the next click requests the device again.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.OperateButton(kServerIp)->isEnabled(), 3000);
    fixture.SetBoxPatience(200); // attach warnings without a channel are expected now
    fixture.ClickOperate(kServerIp);
    QTRY_VERIFY_WITH_TIMEOUT(ServerState(fixture).contains(QStringLiteral("device=occupied holder=127.0.0.1")), 3000);
    QVERIFY(fixture.WaitForState(kServerIp, OccupiedBySelf));
    QTRY_VERIFY_WITH_TIMEOUT(fixture.ClosedBoxTexts().contains(QStringLiteral("initialization failed(1)")), 5000);
    CloseAllBoxes();
}

QTEST_MAIN(TestWindowClientFault)
#include "tst_WindowClientFault.moc"
