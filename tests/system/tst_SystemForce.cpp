// Forced Disconnect between two computers. The same program runs on both, in its
// role from ZARN_SYSTEM_ROLE: the "holder" takes the device first; the "forcer" sees
// it held, clicks Forced Disconnect and takes it. The holder's window must then
// show who took it and drop the device. The two meet through marker files.

#include "app/SingleInstanceGuard.h"
#include "core/ProductInfo.h"
#include "tests/system/SystemSite.h"
#include "tests/system/SystemWindow.h"
#include "tests/window/WindowFixture.h"

#include <QHostInfo>
#include <QPushButton>
#include <QtTest>

#include <memory>

class TestSystemForce : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void forcedDisconnect();

private:
    void Holder();
    void Forcer();
    QString EmulatorState() const;

    SystemSite site;
    QString server;
    QString role;
    std::unique_ptr<SingleInstanceGuard> guard;
    std::unique_ptr<SystemWindow> window;
};

QString TestSystemForce::EmulatorState() const
{
    return EmulatorCommand(site.emulatorSocket, QStringLiteral("state ") + server);
}

void TestSystemForce::initTestCase()
{
    site = SystemSite::FromEnvironment();
    QVERIFY2(site.Missing().isEmpty(), qPrintable(site.Missing().join(QLatin1Char(' '))));
    role = qEnvironmentVariable("ZARN_SYSTEM_ROLE");
    QVERIFY2(role == QLatin1String("holder") || role == QLatin1String("forcer"), qPrintable(role));
    server = site.servers[0];

    // Each computer has its own single-instance guard: the other computer's window
    // runs at the same time and does not count.
    guard = std::make_unique<SingleInstanceGuard>(ProductTitle());
    QVERIFY(!guard->AnotherInstanceRuns());

    // The stored display name is the server's host name: the USB client names the
    // server's devices after it, so attaching finds them.
    SystemWindow::StoreServer(server, QStringLiteral("PS-1"), 120);
    window = std::make_unique<SystemWindow>(site.localIp);
    QCOMPARE(window->Window().CurrentLocalIp(), site.localIp);
}

void TestSystemForce::forcedDisconnect()
{
    if (role == QLatin1String("holder"))
        Holder();
    else
        Forcer();
}

void TestSystemForce::Holder()
{
    ModalBoxCloser boxes;
    QTRY_COMPARE_WITH_TIMEOUT(window->State(server), int(Free), 10000);
    QCOMPARE(window->OperateButton(server)->text(), QStringLiteral("Connect"));
    window->ClickOperate(server);
    QTRY_VERIFY_WITH_TIMEOUT(window->Attached(server), 15000);
    QCOMPARE(StateField(EmulatorState(), QStringLiteral("hub")), site.localIp);
    Signal(site, QStringLiteral("holder-attached"));

    // The forcer's computer name and address, as the server passed them on.
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.Texts().isEmpty(), 40000);
    const QString forcerName = qEnvironmentVariable("ZARN_OTHER_NAME");
    const QString forcerIp = qEnvironmentVariable("ZARN_OTHER_IP");
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Device disconnected by %1:%2").arg(forcerName, forcerIp)});

    // This computer let go of the device and now sees the other one holding it.
    QTRY_VERIFY_WITH_TIMEOUT(!window->Attached(server), 5000);
    QVERIFY(!UsbClientCommand(QStringLiteral("MANUAL HUB LIST")).contains(server));
    // The forcer takes the device once it is free.
    QTRY_COMPARE_WITH_TIMEOUT(window->State(server), int(OccupiedByOther), 20000);
    QVERIFY2(window->StateText(server).startsWith(forcerName + QStringLiteral(" Occupied")),
             qPrintable(window->StateText(server)));
    QCOMPARE(window->OperateButton(server)->text(), QStringLiteral("Forced Disconnect"));
    Signal(site, QStringLiteral("holder-done"));
}

void TestSystemForce::Forcer()
{
    QVERIFY2(WaitForSignal(site, QStringLiteral("holder-attached"), 40000), "the holder never attached");
    const QString holderName = qEnvironmentVariable("ZARN_OTHER_NAME");
    QTRY_COMPARE_WITH_TIMEOUT(window->State(server), int(OccupiedByOther), 10000);
    QVERIFY2(window->StateText(server).startsWith(holderName + QStringLiteral(" Occupied")),
             qPrintable(window->StateText(server)));
    QCOMPARE(window->OperateButton(server)->text(), QStringLiteral("Forced Disconnect"));

    window->ClickOperate(server);
    // The release frees the device; this computer then takes it like any free device.
    QTRY_COMPARE_WITH_TIMEOUT(window->State(server), int(Free), 15000);
    QCOMPARE(window->OperateButton(server)->text(), QStringLiteral("Connect"));
    window->ClickOperate(server);
    QTRY_VERIFY_WITH_TIMEOUT(window->Attached(server), 15000);
    QCOMPARE(window->State(server), int(OccupiedBySelf));
    const QString state = EmulatorState();
    QCOMPARE(StateField(state, QStringLiteral("holder")), site.localIp);
    QCOMPARE(StateField(state, QStringLiteral("cpu")), QHostInfo::localHostName());
    // The holder's USB client let go of the hub before ours could take it.
    QCOMPARE(StateField(state, QStringLiteral("hub")), site.localIp);

    QVERIFY2(WaitForSignal(site, QStringLiteral("holder-done"), 30000), "the holder did not see its loss");
    window->Window().close();
    QTRY_COMPARE_WITH_TIMEOUT(StateField(EmulatorState(), QStringLiteral("hub")), QStringLiteral("-"), 5000);
}

QTEST_MAIN(TestSystemForce)
#include "tst_SystemForce.moc"
