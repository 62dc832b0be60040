// What the real window sends to print servers: a stored server's login and polls
// through the real emulator, and the exact "Data" of every request a server receives.

#include "tests/window/protocol/PlayedServer.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include "core/DeviceInfo.h"
#include "core/ActionCode.h"

#include <QHostInfo>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QtTest>

namespace {

const QString kLocalIp = QStringLiteral("127.0.0.1");
const QString kPlayedIp = QStringLiteral("127.0.0.51");

QJsonObject AccountData()
{
    return {{QStringLiteral("CpuName"), QHostInfo::localHostName()},
            {QStringLiteral("Ip"), kLocalIp},
            {QStringLiteral("PassWord"), DefaultDevicePassword()},
            {QStringLiteral("UserName"), DefaultUserName()}};
}

QJsonObject OccupiedBy(const QString &strIp, const QString &strCpuName, const QString &strRemain)
{
    return {{QStringLiteral("State"), 1},
            {QStringLiteral("OccupiedIp"), strIp},
            {QStringLiteral("OccupiedCpuName"), strCpuName},
            {QStringLiteral("RemainTime"), strRemain}};
}

} // namespace

class TestWindowRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedServerPolled();
    void requestData_data();
    void requestData();
    void userTimeFromSpinBox_data();
    void userTimeFromSpinBox();
};

// A server stored in the settings file enters the registry and the table at start, and
// the state polls reach the emulator from the chosen address, whose answers bring its row to Free.
void TestWindowRequests::storedServerPolled()
{
    const QByteArray stored = "[Settings]\nlanguage=0\n"
                              "[127.0.0.2]\nuserName=admin\ndevice=PS-Two\nip=127.0.0.2\ntime=45\n";
    ProtocolWindow fixture(kLocalIp, stored);
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.2", "HostName": "PS-Two"}])"), QString());
    const QString ip = QStringLiteral("127.0.0.2");
    const DeviceInfo *record = fixture.Record(ip);
    QVERIFY(record);
    QVERIFY(record->saved);
    QCOMPARE(record->device, QStringLiteral("PS-Two"));
    QCOMPARE(fixture.Row(ip), 0);
    QCOMPARE(fixture.SpinBox(ip)->value(), 45);
    QCOMPARE(fixture.StateLabel(ip)->text(), QStringLiteral("Offline"));

    QVERIFY(fixture.WaitForState(ip, Free, 10000));
    const QByteArray log = fixture.Servers().StandardError();
    QVERIFY2(log.contains("127.0.0.2: action 3 from 127.0.0.1, requester Ip 127.0.0.1\n"), log.constData());
    QVERIFY(!log.contains("unreadable"));

    // The poll's account (the factory password of a server stored without one) was
    // accepted: the row is Free, not refused.
    QPushButton *button = fixture.OperateButton(ip);
    QCOMPARE(button->text(), QStringLiteral("Connect"));
    QVERIFY(button->isEnabled());
    QVERIFY(fixture.StateLabel(ip)->isHidden());
    QVERIFY(fixture.Bar(ip)->isHidden());
    QVERIFY(!fixture.SpareLabel(ip)->isHidden());
}

void TestWindowRequests::requestData_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QJsonObject>("stateBefore"); // state reply that prepares the row; empty: none
    QTest::addColumn<bool>("click");

    QTest::newRow("login when added") << int(Login) << QJsonObject() << false;
    QTest::newRow("state poll") << int(QueryState) << QJsonObject() << false;
    QTest::newRow("request in Free") << int(Request) << QJsonObject{{QStringLiteral("State"), 0}} << true;
    QTest::newRow("release when held here") << int(Disconnect) << OccupiedBy(kLocalIp, QStringLiteral("me"), QStringLiteral("120")) << true;
    QTest::newRow("force when held by another")
        << int(ForceDisconnect) << OccupiedBy(QStringLiteral("127.0.0.9"), QStringLiteral("PC-7"), QStringLiteral("120")) << true;
}

// Every request carries the chosen local address, the host name and the account;
// only the request for the device carries the time.
void TestWindowRequests::requestData()
{
    QFETCH(int, action);
    QFETCH(QJsonObject, stateBefore);
    QFETCH(bool, click);

    ProtocolWindow fixture(kLocalIp);
    PlayedServer server(kPlayedIp, fixture.Ports().server, fixture.Ports().client);
    QVERIFY(server.IsBound());
    fixture.AddServer(kPlayedIp);
    if (!stateBefore.isEmpty()) {
        server.Send(QueryState, stateBefore);
        QVERIFY(fixture.WaitForState(kPlayedIp, stateBefore.value(QStringLiteral("State")).toInt() == 0 ? Free
                                     : stateBefore.value(QStringLiteral("OccupiedIp")).toString() == kLocalIp ? OccupiedBySelf
                                                                                               : OccupiedByOther));
        QVERIFY(fixture.OperateButton(kPlayedIp)->isEnabled());
    }
    if (click)
        fixture.ClickOperate(kPlayedIp);

    QVERIFY(server.WaitForCount(action, 1));
    QJsonObject expected = AccountData();
    if (action == Request)
        expected.insert(QStringLiteral("UserTime"), QStringLiteral("500"));
    QCOMPARE(server.Last(action).data, expected);
    if (click) {
        // The button waits for the reply that changes the state.
        QVERIFY(!fixture.OperateButton(kPlayedIp)->isEnabled());
        QCOMPARE(server.Count(action), 1);
    }
}

void TestWindowRequests::userTimeFromSpinBox_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("userTime");
    QTest::newRow("0 asks without limit") << 0 << "-1";
    QTest::newRow("-1 stays") << -1 << "-1";
    QTest::newRow("seconds") << 45 << "45";
    QTest::newRow("maximum") << 6000 << "6000";
}

// The time comes from the row's spin box at the click; the record keeps the box's value.
void TestWindowRequests::userTimeFromSpinBox()
{
    QFETCH(int, seconds);
    QFETCH(QString, userTime);

    ProtocolWindow fixture(kLocalIp);
    PlayedServer server(kPlayedIp, fixture.Ports().server, fixture.Ports().client);
    fixture.AddServer(kPlayedIp);
    server.Send(QueryState, {{QStringLiteral("State"), 0}});
    QVERIFY(fixture.WaitForState(kPlayedIp, Free));
    {
        // Without its signal the value is not written to the settings file, which is not under test here.
        QSignalBlocker blocker(fixture.SpinBox(kPlayedIp));
        fixture.SpinBox(kPlayedIp)->setValue(seconds);
    }
    fixture.ClickOperate(kPlayedIp);
    QVERIFY(server.WaitForCount(Request, 1));
    QCOMPARE(server.Last(Request).data.value(QStringLiteral("UserTime")).toString(), userTime);
    QCOMPARE(fixture.Record(kPlayedIp)->time, QString::number(seconds));
}

QTEST_MAIN(TestWindowRequests)
#include "tst_WindowRequests.moc"
