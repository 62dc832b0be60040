// The hub side of a held device under everyday faults and a hostile hub, with the real
// window, our USB client and the emulator on a real network: the hub floods lines at the
// client, then goes away and comes back while the device is held.
// Started by run-system-test.sh inside the computer's namespaces; the cases run in order.

#include "tests/support/ProcessMemory.h"
#include "tests/system/SystemSite.h"
#include "tests/system/SystemWindow.h"

#include <QFile>
#include <QtTest>

#include <memory>

namespace {

// The one child of this process: the USB client the window started; 0 when not one.
qint64 ClientPid()
{
    QFile children(QStringLiteral("/proc/self/task/%1/children").arg(QCoreApplication::applicationPid()));
    const QStringList pids = children.open(QIODevice::ReadOnly)
        ? QString::fromLatin1(children.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
    return pids.size() == 1 ? pids.first().toLongLong() : 0;
}

} // namespace

class TestSystemHubFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void floodingHubLeavesProgramAndClientBounded();
    void useComesBackWithTheHub();

private:
    QString Hub() const;
    QString Emulator(const QString &command) const;

    SystemSite site;
    QString server;
    std::unique_ptr<SystemWindow> window;
};

QString TestSystemHubFaults::Emulator(const QString &command) const
{
    return EmulatorCommand(site.emulatorSocket, command);
}

QString TestSystemHubFaults::Hub() const
{
    return StateField(Emulator(QStringLiteral("state ") + server), QStringLiteral("hub"));
}

void TestSystemHubFaults::initTestCase()
{
    site = SystemSite::FromEnvironment();
    QVERIFY2(site.Missing().isEmpty(), qPrintable(site.Missing().join(QLatin1Char(' '))));
    server = site.servers.value(0);
    // The display name is the server's host name, which the client names its devices after.
    SystemWindow::StoreServer(server, QStringLiteral("PS-1"), 600);
    window = std::make_unique<SystemWindow>(site.localIp);
    QTRY_COMPARE_WITH_TIMEOUT(window->State(server), int(Free), 10000);
    window->ClickOperate(server);
    QTRY_VERIFY_WITH_TIMEOUT(window->Attached(server), 15000);
    QCOMPARE(Hub(), site.localIp);
}

// A network blip or a restart of the server while the device is held: the row stays held,
// and the device is in use here again as soon as the hub is back.
void TestSystemHubFaults::useComesBackWithTheHub()
{
    QCOMPARE(Emulator(QStringLiteral("hub %1 down").arg(server)), QStringLiteral("OK"));
    QTRY_COMPARE(Hub(), QStringLiteral("-"));
    QTest::qWait(2000);
    QCOMPARE(window->State(server), int(OccupiedBySelf));

    QCOMPARE(Emulator(QStringLiteral("hub %1 up").arg(server)), QStringLiteral("OK"));
    QElapsedTimer back;
    back.start();
    QTRY_COMPARE_WITH_TIMEOUT(Hub(), site.localIp, 4000);
    qInfo("in use again %lld ms after the hub came back", back.elapsed());
    QVERIFY(window->Attached(server));
}

// Lines as fast as the client reads them, for seconds: neither the program (which started
// the client) nor the client grows, and the device stays in use.
void TestSystemHubFaults::floodingHubLeavesProgramAndClientBounded()
{
    const qint64 client = ClientPid();
    QVERIFY(client > 0);
    const qint64 self = QCoreApplication::applicationPid();
    const qint64 programBefore = ResidentKiB(self);
    const qint64 clientBefore = ResidentKiB(client);

    QCOMPARE(Emulator(QStringLiteral("hub %1 flood 1000").arg(server)), QStringLiteral("OK"));
    constexpr int kFloodMs = 6000;
    QTest::qWait(kFloodMs);
    const qint64 programAfter = ResidentKiB(self);
    const qint64 clientAfter = ResidentKiB(client);
    QCOMPARE(Emulator(QStringLiteral("hub %1 calm").arg(server)), QStringLiteral("OK"));
    qInfo("flood of 1000-byte lines for %d ms: program %lld -> %lld KiB, client %lld -> %lld KiB", kFloodMs,
          programBefore, programAfter, clientBefore, clientAfter);

    QVERIFY(programBefore > 0 && clientBefore > 0);
    if (kResidentMemoryMeaningful) {
        QVERIFY2(programAfter - programBefore < 8 * 1024, qPrintable(QString::number(programAfter - programBefore)));
        QVERIFY2(clientAfter - clientBefore < 4 * 1024, qPrintable(QString::number(clientAfter - clientBefore)));
    }
    QCOMPARE(Hub(), site.localIp);
    QVERIFY(UsbClientCommand(QStringLiteral("MANUAL HUB LIST")).contains(server));
    QCOMPARE(window->State(server), int(OccupiedBySelf));
}

QTEST_MAIN(TestSystemHubFaults)
#include "tst_SystemHubFaults.moc"
