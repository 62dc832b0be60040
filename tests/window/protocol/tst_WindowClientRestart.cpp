// Our USB client dies while this computer holds a device: the window notices, reports the
// device as not attached here, starts the client again and attaches the device again; a
// client that cannot be started again is told once, and nothing is tried on it meanwhile.

#include "tests/window/protocol/ProtocolWindow.h"

#include "core/ActionCode.h"
#include "core/DeviceInfo.h"
#include "usbclient/ClientBootstrap.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QtTest>

namespace {

const QString kLocalIp = QStringLiteral("127.0.0.1");
const QString kServerIp = QStringLiteral("127.0.0.2");
const QString kCannotStart = QStringLiteral(
    "The USB client cannot be started. Printers that this computer holds are not attached here until the program "
    "is started again.");

// Who uses the server's device at its hub ("-" for nobody).
QString HubUser(ProtocolWindow &fixture)
{
    const QString line = fixture.Servers().Control(QStringLiteral("state ") + kServerIp);
    const int at = line.indexOf(QLatin1String(" hub="));
    return at < 0 ? QString() : line.mid(at + 5).section(QLatin1Char(' '), 0, 0);
}

QString ClientPath(ProtocolWindow &fixture)
{
    return QDir(fixture.DataDir()).absoluteFilePath(
        QStringLiteral("Resource/") + ClientFileName(Is64BitCpuArchitecture(QSysInfo::currentCpuArchitecture())));
}

// Puts the client file back as it was when the test ends: the data folder is shared by the
// test program's windows.
class ClientFileKeeper
{
public:
    explicit ClientFileKeeper(const QString &filePath) : path(filePath)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        permissions = QFile::permissions(path);
    }
    ~ClientFileKeeper()
    {
        QFile::remove(path);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        file.close();
        QFile::setPermissions(path, permissions);
    }
    bool IsKept() const { return !bytes.isEmpty(); }

private:
    const QString path;
    QByteArray bytes;
    QFileDevice::Permissions permissions;
};

} // namespace

class TestWindowClientRestart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedClientStartedAndAttachedAgain();
    void clientThatCannotStartIsToldOnce_data();
    void clientThatCannotStartIsToldOnce();

private:
    void HoldDevice(ProtocolWindow &fixture);
};

void TestWindowClientRestart::HoldDevice(ProtocolWindow &fixture)
{
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.2", "HostName": "PS-Two"}])"), QString());
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    fixture.ClickOperate(kServerIp);
    QVERIFY(fixture.WaitForState(kServerIp, OccupiedBySelf));
    QTRY_VERIFY_WITH_TIMEOUT(fixture.Record(kServerIp)->attached, 4000);
    QTRY_COMPARE_WITH_TIMEOUT(HubUser(fixture), kLocalIp, 3000);
}

void TestWindowClientRestart::killedClientStartedAndAttachedAgain()
{
    ProtocolWindow fixture;
    HoldDevice(fixture);
    const qint64 firstClient = fixture.ClientPid();

    QVERIFY(fixture.KillClient());
    // The hub lost our client's connection, and the window no longer says the device is here.
    QTRY_COMPARE_WITH_TIMEOUT(HubUser(fixture), QStringLiteral("-"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.Record(kServerIp)->attached, 1000);

    QTRY_VERIFY_WITH_TIMEOUT(fixture.ClientPid() != 0, 5000);
    QVERIFY(fixture.ClientPid() != firstClient);
    QTRY_COMPARE_WITH_TIMEOUT(HubUser(fixture), kLocalIp, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.Record(kServerIp)->attached, 3000);
    QVERIFY(fixture.Record(kServerIp)->state == OccupiedBySelf);
    QCOMPARE(fixture.ClosedBoxTexts(), QStringList());

    // Killed once more: started once more.
    const qint64 secondClient = fixture.ClientPid();
    QVERIFY(fixture.KillClient());
    QTRY_VERIFY_WITH_TIMEOUT(fixture.ClientPid() != 0 && fixture.ClientPid() != secondClient, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(HubUser(fixture), kLocalIp, 5000);
    QCOMPARE(fixture.ClosedBoxTexts(), QStringList());
}

void TestWindowClientRestart::clientThatCannotStartIsToldOnce_data()
{
    QTest::addColumn<bool>("runnable");
    QTest::newRow("not a program any more") << false;
    QTest::newRow("a program that ends at once") << true;
}

void TestWindowClientRestart::clientThatCannotStartIsToldOnce()
{
    QFETCH(bool, runnable);
    ProtocolWindow fixture;
    fixture.SetBoxPatience(300);
    HoldDevice(fixture);

    const QString clientPath = ClientPath(fixture);
    ClientFileKeeper keeper(clientPath);
    QVERIFY(keeper.IsKept());
    QVERIFY(QFile::remove(clientPath));
    QFile broken(clientPath);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("#!/bin/sh\nexit 3\n");
    broken.close();
    QVERIFY(QFile::setPermissions(clientPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | (runnable ? QFileDevice::ExeOwner : QFileDevice::Permissions())));

    QVERIFY(fixture.KillClient());
    QTRY_VERIFY_WITH_TIMEOUT(fixture.ClosedBoxTexts().contains(kCannotStart), 20000);
    QVERIFY(!fixture.Record(kServerIp)->attached);
    QCOMPARE(HubUser(fixture), QStringLiteral("-"));

    // Given up: no further start, no attach tried and warned about every second.
    QTest::qWait(3000);
    QCOMPARE(fixture.ClientPid(), qint64(0));
    QCOMPARE(fixture.ClosedBoxTexts(), QStringList {kCannotStart});
    QVERIFY(fixture.Record(kServerIp)->state == OccupiedBySelf);
}

QTEST_MAIN(TestWindowClientRestart)
#include "tst_WindowClientRestart.moc"
