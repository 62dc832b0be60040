// A row shown held here and the device attached here agree, with the real emulator and
// our real USB client: whatever the row showed in between, an answer that ends this
// computer's occupancy lets the USB client drop the device; closing the window and
// deleting a held server give the device back.

#include "tests/window/protocol/OtherComputer.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include "core/DeviceInfo.h"
#include "core/ActionCode.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

const QString kLocalIp = QStringLiteral("127.0.0.1");
const QString kServerIp = QStringLiteral("127.0.0.2");
const QByteArray kServers = R"([{"Address": "127.0.0.2", "HostName": "PS-Two"}])";
const QString kDeleteQuestion =
    QStringLiteral("This computer holds the device of PS-Two (127.0.0.2). Release it and delete the server?");

QString ServerField(ProtocolWindow &fixture, const QString &key)
{
    return fixture.ServerField(kServerIp, key);
}

// Clicks `button` of the next visible message box showing `text`; the text of every
// box seen meanwhile is kept.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer(const QString &boxText, QMessageBox::StandardButton answerButton) : text(boxText), button(answerButton)
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QMessageBox *box : VisibleBoxes(this->text)) {
                if (QAbstractButton *answer = box->button(this->button)) {
                    seen = true;
                    answer->click();
                }
            }
        });
        timer.start(20);
    }
    bool seen = false;

private:
    QString text;
    QMessageBox::StandardButton button;
    QTimer timer;
};

} // namespace

class TestWindowHold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answerAfterOfflineDetaches_data();
    void answerAfterOfflineDetaches();
    void heldWithoutLimitStaysAttachedWhileAskedAgain();
    void extendedHoldStaysAttachedPastItsEnd_data();
    void extendedHoldStaysAttachedPastItsEnd();
    void extendedHoldTakenByAnotherAtItsEndIsTold();
    void closingGivesTheDeviceBack_data();
    void closingGivesTheDeviceBack();
    void deletingAHeldServerAsksAndReleases_data();
    void deletingAHeldServerAsksAndReleases();

private:
    // The device granted for `seconds` and attached: the hub sees our client use it.
    void HoldDevice(ProtocolWindow &fixture, int seconds = 500);
    // Presses Extend in the box that tells the hold ends soon (no notification service here).
    void Extend();
};

void TestWindowHold::HoldDevice(ProtocolWindow &fixture, int seconds)
{
    QCOMPARE(fixture.StartServers(kServers), QString());
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    fixture.SpinBox(kServerIp)->setValue(seconds);
    fixture.ClickOperate(kServerIp);
    QVERIFY(fixture.WaitForState(kServerIp, OccupiedBySelf));
    QTRY_VERIFY_WITH_TIMEOUT(fixture.Record(kServerIp)->attached, 4000);
    QTRY_COMPARE_WITH_TIMEOUT(ServerField(fixture, QStringLiteral("hub")), kLocalIp, 3000);
}

void TestWindowHold::Extend()
{
    QAbstractButton *extend = nullptr;
    const auto extendOffered = [&extend] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || box->windowTitle() != QStringLiteral("Printer time ends soon"))
                continue;
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QStringLiteral("Extend"))
                    extend = button;
        }
        return extend != nullptr;
    };
    QVERIFY(QTest::qWaitFor(extendOffered, 4000));
    extend->click();
}

void TestWindowHold::answerAfterOfflineDetaches_data()
{
    QTest::addColumn<bool>("otherTakesIt");
    QTest::addColumn<int>("state");
    QTest::newRow("then free") << false << int(Free);
    QTest::newRow("then held by another computer") << true << int(OccupiedByOther);
}

// The server falls silent while the device is held here: the row turns Offline after two
// missed polls. Meanwhile the occupancy runs out at the server. When it answers again,
// the device is no longer ours, and the USB client must let go of it, or the next holder
// gets "BUSY" at the hub and our own next grant is never attached.
void TestWindowHold::answerAfterOfflineDetaches()
{
    QFETCH(bool, otherTakesIt);
    QFETCH(int, state);
    ProtocolWindow fixture(kLocalIp);
    HoldDevice(fixture, 12);
    QCOMPARE(fixture.Servers().Control(QStringLiteral("behaviour 127.0.0.2 silent")), QStringLiteral("OK"));
    QVERIFY(fixture.WaitForState(kServerIp, Offline, 8000));
    QVERIFY(fixture.Record(kServerIp)->attached);
    QTRY_COMPARE_WITH_TIMEOUT(ServerField(fixture, QStringLiteral("device")), QStringLiteral("free"), 15000);

    QCOMPARE(fixture.Servers().Control(QStringLiteral("behaviour 127.0.0.2 normal")), QStringLiteral("OK"));
    OtherComputer other(fixture, kServerIp);
    if (otherTakesIt) {
        other.Send(Request, {{QStringLiteral("UserTime"), QStringLiteral("300")}});
        QCOMPARE(other.Next().data.value(QStringLiteral("Result")).toString(), QStringLiteral("Success"));
    }
    QVERIFY(fixture.WaitForState(kServerIp, state, 8000));
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.Record(kServerIp)->attached, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(ServerField(fixture, QStringLiteral("hub")), QStringLiteral("-"), 3000);
}

// A device held here without limit that its server reports free (its own clock ended the
// hold, or it restarted) is asked for again at once, and the USB client keeps it meanwhile:
// a job printing on it goes on instead of losing its printer for a second or more.
void TestWindowHold::heldWithoutLimitStaysAttachedWhileAskedAgain()
{
    ProtocolWindow fixture(kLocalIp);
    HoldDevice(fixture, -1);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.Record(kServerIp)->selfUnlimited, 4000);
    QCOMPARE(fixture.Servers().Control(QStringLiteral("end 127.0.0.2")), QStringLiteral("OK"));

    bool seenFree = false;
    const QStringList hubUsers = fixture.HubUsersUntil(kServerIp, [&] {
        const DeviceInfo *record = fixture.Record(kServerIp);
        seenFree = seenFree || record->state == Free;
        return seenFree && record->state == OccupiedBySelf;
    }, 8000);
    QVERIFY(seenFree);
    QCOMPARE(fixture.Record(kServerIp)->state, int(OccupiedBySelf));
    QCOMPARE(ServerField(fixture, QStringLiteral("holder")), kLocalIp);
    QVERIFY(fixture.Record(kServerIp)->attached);
    QCOMPARE(hubUsers, QStringList{kLocalIp});
}

// An extended hold is not given back when its time runs out: the server's own clock ends
// it, it is requested again at once, and the USB client keeps the device throughout, so a
// job printing on it goes on. Taken again, the new hold ends as any other.
void TestWindowHold::extendedHoldStaysAttachedPastItsEnd_data()
{
    QTest::addColumn<bool>("countdownFirst");
    QTest::newRow("server's clock ends it first") << false;
    // The window's coarse one-second ticks may run ahead of the server's clock.
    QTest::newRow("countdown ends it first") << true;
}

void TestWindowHold::extendedHoldStaysAttachedPastItsEnd()
{
    QFETCH(bool, countdownFirst);
    ProtocolWindow fixture(kLocalIp);
    fixture.SetBoxPatience(60000);
    HoldDevice(fixture, 8);
    Extend();
    if (countdownFirst)
        fixture.Bar(kServerIp)->setValue(2);

    bool seenFree = false;
    const QStringList hubUsers = fixture.HubUsersUntil(kServerIp, [&] {
        seenFree = seenFree || ServerField(fixture, QStringLiteral("device")) == QStringLiteral("free");
        return seenFree && fixture.Record(kServerIp)->state == OccupiedBySelf
            && ServerField(fixture, QStringLiteral("holder")) == kLocalIp;
    }, 16000);
    // The first hold ended at the server, and the second one is this computer's.
    QVERIFY(seenFree);
    QCOMPARE(ServerField(fixture, QStringLiteral("holder")), kLocalIp);
    QCOMPARE(fixture.Record(kServerIp)->state, int(OccupiedBySelf));
    QCOMPARE(hubUsers, QStringList{kLocalIp});
    QVERIFY(VisibleBoxes(QStringLiteral("PS-Two (127.0.0.2) could not be taken again when its time ended.")).isEmpty());

    // Extended once: the hold taken again is given back at its end.
    QTRY_COMPARE_WITH_TIMEOUT(ServerField(fixture, QStringLiteral("hub")), QStringLiteral("-"), 14000);
    QCOMPARE(ServerField(fixture, QStringLiteral("device")), QStringLiteral("free"));
    CloseAllBoxes();
}

// Another computer takes the device the moment an extended hold ends, before it is asked
// for again: the USB client drops it, and the user is told.
void TestWindowHold::extendedHoldTakenByAnotherAtItsEndIsTold()
{
    ProtocolWindow fixture(kLocalIp);
    fixture.SetBoxPatience(60000);
    HoldDevice(fixture, 8);
    Extend();
    QTest::qWait(200);

    // Nothing runs this window between the two: the other computer's request comes first.
    OtherComputer other(fixture, kServerIp);
    QCOMPARE(fixture.Servers().Control(QStringLiteral("end 127.0.0.2")), QStringLiteral("OK"));
    other.Send(Request, {{QStringLiteral("UserTime"), QStringLiteral("300")}});
    QCOMPARE(other.Next().data.value(QStringLiteral("Result")).toString(), QStringLiteral("Success"));

    const QString told = QStringLiteral("PS-Two (127.0.0.2) could not be taken again when its time ended.");
    QTRY_VERIFY_WITH_TIMEOUT(!VisibleBoxes(told).isEmpty(), 8000);
    QCOMPARE(fixture.Record(kServerIp)->state, int(OccupiedByOther));
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.Record(kServerIp)->attached, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(ServerField(fixture, QStringLiteral("hub")), QStringLiteral("-"), 3000);
    QCOMPARE(ServerField(fixture, QStringLiteral("holder")), QStringLiteral("127.0.0.4"));
    CloseAllBoxes();
}

void TestWindowHold::closingGivesTheDeviceBack_data()
{
    QTest::addColumn<bool>("serverAnswers");
    QTest::addColumn<QString>("deviceAfter");
    QTest::newRow("server answers") << true << "free";
    // The wait is bounded: the USB client still drops the device.
    QTest::newRow("server silent") << false << "occupied";
}

void TestWindowHold::closingGivesTheDeviceBack()
{
    QFETCH(bool, serverAnswers);
    QFETCH(QString, deviceAfter);
    ProtocolWindow fixture(kLocalIp);
    HoldDevice(fixture);
    if (!serverAnswers)
        QCOMPARE(fixture.Servers().Control(QStringLiteral("behaviour 127.0.0.2 silent")), QStringLiteral("OK"));

    QElapsedTimer closing;
    closing.start();
    QVERIFY(fixture.Window().close());
    QVERIFY2(closing.elapsed() < 2800, qPrintable(QString::number(closing.elapsed())));
    if (!serverAnswers)
        QCOMPARE(fixture.Servers().Control(QStringLiteral("behaviour 127.0.0.2 normal")), QStringLiteral("OK"));
    QCOMPARE(ServerField(fixture, QStringLiteral("device")), deviceAfter);
    QTRY_COMPARE_WITH_TIMEOUT(ServerField(fixture, QStringLiteral("hub")), QStringLiteral("-"), 3000);
}

void TestWindowHold::deletingAHeldServerAsksAndReleases_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void TestWindowHold::deletingAHeldServerAsksAndReleases()
{
    QFETCH(int, answer);
    const bool yes = answer == QMessageBox::Yes;
    ProtocolWindow fixture(kLocalIp);
    HoldDevice(fixture);
    fixture.Table()->setCurrentCell(fixture.Row(kServerIp), 1);

    BoxAnswerer answerer(kDeleteQuestion, QMessageBox::StandardButton(answer));
    QTest::mouseClick(fixture.Button("btnDel"), Qt::LeftButton);
    QVERIFY(answerer.seen);
    QCOMPARE(fixture.Row(kServerIp) >= 0, !yes);
    QCOMPARE(fixture.Record(kServerIp) != nullptr, !yes);
    if (yes) {
        QTRY_COMPARE_WITH_TIMEOUT(ServerField(fixture, QStringLiteral("device")), QStringLiteral("free"), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(ServerField(fixture, QStringLiteral("hub")), QStringLiteral("-"), 3000);
    } else {
        QTest::qWait(500);
        QCOMPARE(ServerField(fixture, QStringLiteral("device")), QStringLiteral("occupied"));
        QCOMPARE(ServerField(fixture, QStringLiteral("hub")), kLocalIp);
        QVERIFY(fixture.Record(kServerIp)->attached);
    }
}

QTEST_MAIN(TestWindowHold)
#include "tst_WindowHold.moc"
