// One computer's whole road against the emulator's servers on a real network:
// search and add, login and polls, Connect, attach at the hub, countdown, release,
// Disconnect, a silent server, a wrong password, and closing the window.
// Started by run-system-test.sh inside the computer's namespaces; the cases build on
// each other in order, like one user's session.

#include "tests/system/AddDialogDriver.h"
#include "tests/system/SystemSite.h"
#include "tests/system/SystemWindow.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class TestSystemRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void addWithSearch();
    void connectUntilTheTimeIsUp();
    void disconnectByClick();
    void silentServerGoesOfflineAndComesBack();
    void wrongPasswordShown();
    void closingDropsAllHubs();

private:
    QString Hub(const QString &ip) const;
    QString EmulatorState(const QString &ip) const;
    void ConnectAndWaitForAttach(const QString &ip, int seconds);

    SystemSite site;
    QString server;  // the free server the road takes
    std::unique_ptr<SystemWindow> window;
};

QString TestSystemRoad::EmulatorState(const QString &ip) const
{
    return EmulatorCommand(site.emulatorSocket, QStringLiteral("state ") + ip);
}

QString TestSystemRoad::Hub(const QString &ip) const
{
    return StateField(EmulatorState(ip), QStringLiteral("hub"));
}

void TestSystemRoad::initTestCase()
{
    site = SystemSite::FromEnvironment();
    QVERIFY2(site.Missing().isEmpty(), qPrintable(site.Missing().join(QLatin1Char(' '))));
    QVERIFY(site.servers.size() >= 3);
    server = site.servers[0];
    QVERIFY2(EmulatorState(server).startsWith(QStringLiteral("STATE ")), "emulator control socket");

    window = std::make_unique<SystemWindow>(site.localIp);
    // The box offers this computer's own address, and only usable ones.
    QCOMPARE(window->AddressBoxItems(), QStringList{site.localIp});
    QCOMPARE(window->Window().CurrentLocalIp(), site.localIp);
    // Our USB client was started by the window and answers on its channel.
    QVERIFY(QTest::qWaitFor([] { return !UsbClientCommand(QStringLiteral("MANUAL HUB LIST")).isNull(); }, 10000));
}

void TestSystemRoad::addWithSearch()
{
    const QStringList searchLine{server + QStringLiteral(": action 1 from ") + site.localIp};
    QCOMPARE(CountLogLines(site.emulatorLog, searchLine), 0);

    const AddDialogResult added = AddThroughDialog(window->Window(), server);
    QVERIFY(added.sawLoading);
    QVERIFY(added.accepted);
    // Every server of the subnet answered the broadcast search.
    for (const QString &ip : site.servers)
        QVERIFY2(added.listed.contains(ip), qPrintable(added.listed.join(QLatin1Char(' '))));
    QCOMPARE(added.filledUserName, QStringLiteral("admin"));
    // One search at the click and one on each of the three countdown ticks, all by broadcast.
    QCOMPARE(CountLogLines(site.emulatorLog, searchLine), 4);

    QCOMPARE(window->Table()->rowCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(window->State(server), int(Free), 8000);
    QCOMPARE(window->OperateButton(server)->text(), QStringLiteral("Connect"));
    QVERIFY(window->OperateButton(server)->isEnabled());
    // The polls keep coming.
    const QStringList pollLine{server + QStringLiteral(": action 3 from ") + site.localIp};
    const int polls = CountLogLines(site.emulatorLog, pollLine);
    QTRY_VERIFY_WITH_TIMEOUT(CountLogLines(site.emulatorLog, pollLine) >= polls + 2, 6000);
}

void TestSystemRoad::ConnectAndWaitForAttach(const QString &ip, int seconds)
{
    window->SetOccupancySeconds(ip, seconds);
    window->ClickOperate(ip);
    // The click sent the request; the button waits for the state reply.
    QVERIFY(!window->OperateButton(ip)->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(window->State(ip), int(OccupiedBySelf), 6000);
    QCOMPARE(window->OperateButton(ip)->text(), QStringLiteral("Disconnect"));
    QTRY_VERIFY_WITH_TIMEOUT(window->Attached(ip), 5000);

    const QString state = EmulatorState(ip);
    QCOMPARE(StateField(state, QStringLiteral("device")), QStringLiteral("occupied"));
    QCOMPARE(StateField(state, QStringLiteral("holder")), site.localIp);
    // The attach reached our USB client, which took the device at the hub: the client
    // answers once it asked the hub, whose grant follows on its own connection.
    QTRY_COMPARE_WITH_TIMEOUT(StateField(EmulatorState(ip), QStringLiteral("hub")), site.localIp, 3000);
    QVERIFY(UsbClientCommand(QStringLiteral("MANUAL HUB LIST")).contains(ip + QStringLiteral(":7575")));
    QVERIFY(UsbClientCommand(QStringLiteral("LIST")).contains(QStringLiteral("(%1:7575)").arg(ip)));
}

void TestSystemRoad::connectUntilTheTimeIsUp()
{
    ConnectAndWaitForAttach(server, 6);
    QVERIFY2(window->StateText(server).startsWith(QStringLiteral("Occupied:")), qPrintable(window->StateText(server)));
    const int bar = window->BarValue(server);
    QTRY_VERIFY_WITH_TIMEOUT(window->BarValue(server) < bar, 3000);

    // Time up: released at the server, dropped by the USB client and at the hub.
    QTRY_COMPARE_WITH_TIMEOUT(Hub(server), QStringLiteral("-"), 15000);
    QCOMPARE(StateField(EmulatorState(server), QStringLiteral("device")), QStringLiteral("free"));
    QVERIFY(!UsbClientCommand(QStringLiteral("MANUAL HUB LIST")).contains(server));
    QTRY_COMPARE_WITH_TIMEOUT(window->State(server), int(Free), 8000);
    QVERIFY(!window->Attached(server));
}

void TestSystemRoad::disconnectByClick()
{
    ConnectAndWaitForAttach(server, 120);
    window->ClickOperate(server);
    QTRY_COMPARE_WITH_TIMEOUT(Hub(server), QStringLiteral("-"), 6000);
    QCOMPARE(StateField(EmulatorState(server), QStringLiteral("device")), QStringLiteral("free"));
    QVERIFY(!UsbClientCommand(QStringLiteral("MANUAL HUB LIST")).contains(server));
    QVERIFY(!window->Attached(server));
    QTRY_COMPARE_WITH_TIMEOUT(window->State(server), int(Free), 8000);
    QCOMPARE(window->OperateButton(server)->text(), QStringLiteral("Connect"));
}

void TestSystemRoad::silentServerGoesOfflineAndComesBack()
{
    QCOMPARE(EmulatorCommand(site.emulatorSocket, QStringLiteral("behaviour %1 silent").arg(server)),
             QStringLiteral("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(window->StateText(server), QStringLiteral("Offline"), 12000);
    QCOMPARE(window->State(server), int(Offline));
    // Missing answers make the window log in again.
    const QStringList ignoredLogin{server + QStringLiteral(": action 2 from ") + site.localIp,
                                   QStringLiteral("(silent: ignored)")};
    QTRY_VERIFY_WITH_TIMEOUT(CountLogLines(site.emulatorLog, ignoredLogin) >= 1, 6000);

    QCOMPARE(EmulatorCommand(site.emulatorSocket, QStringLiteral("behaviour %1 normal").arg(server)),
             QStringLiteral("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(window->State(server), int(Free), 10000);
    QVERIFY(window->OperateButton(server)->isEnabled());
}

void TestSystemRoad::wrongPasswordShown()
{
    // The third server has an account of its own; the factory password is refused.
    const QString locked = site.servers[2];
    const AddDialogResult added = AddThroughDialog(window->Window(), locked);
    QVERIFY(added.accepted);
    QCOMPARE(window->Table()->rowCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(window->StateText(locked), QStringLiteral("Incorrect username or password"), 8000);
    QCOMPARE(window->State(locked), int(LoginFailed));
    // The first server went on being polled meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(window->State(server), int(Free), 6000);
}

void TestSystemRoad::closingDropsAllHubs()
{
    ConnectAndWaitForAttach(server, 120);
    window->Window().close();
    QTRY_COMPARE_WITH_TIMEOUT(Hub(server), QStringLiteral("-"), 5000);
    QVERIFY(UsbClientCommand(QStringLiteral("MANUAL HUB LIST")).trimmed().isEmpty());

    // Destroying the window ends our USB client, which removes its channel.
    window->Destroy();
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/tmp/vhclient")), 5000);
}

QTEST_MAIN(TestSystemRoad)
#include "tst_SystemRoad.moc"
