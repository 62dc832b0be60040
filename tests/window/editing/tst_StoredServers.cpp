#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"

#include "devices/DeviceTableView.h"
#include "core/ActionCode.h"

#include "tests/support/LogRecorder.h"

#include <QAction>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

// Servers and the language stored before the window starts, and the one setting the
// table writes back: the occupancy time.
class TestStoredServers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedServersListedAndLoggedInOnce();
    void languageAppliedAndWrittenBack_data();
    void languageAppliedAndWrittenBack();
    void spinBoxWritesTime_data();
    void spinBoxWritesTime();

private:
    QTemporaryDir dataRoot;
    QString DataDir() const { return dataRoot.filePath(QStringLiteral("data")); }
};

// "127.0.0.4" sorts first and holds only "time"; "127.0.0.5" has all seven keys.
static QByteArray TwoServerGroups()
{
    return "[127.0.0.4]\ntime=42\n"
           "[127.0.0.5]\nuserName=admin\npassword=" + DefaultDevicePassword().toUtf8() +
           "\ndevice=PS-Five\nip=127.0.0.5\nmac=02:00:7f:00:00:05\ncsid=ZARN7F000005\ntime=120\n";
}

void TestStoredServers::storedServersListedAndLoggedInOnce()
{
    QVERIFY(WriteConfigFile(DataDir(), TwoServerGroups() + "[127.0.0.6]\ntime=7\n"));
    // The logins leave while the window is made, before any emulator of the fixture could
    // run, so they are counted at the sender's trace line ("<action> <address>").
    LogRecorder log;
    WindowFixture fixture(QStringLiteral("127.0.0.1"), DataDir());
    ZarnVirtualUSB &window = fixture.Window();

    QCOMPARE(int(window.Registry().size()), 3);
    QCOMPARE(fixture.Table()->rowCount(), 3);
    QCOMPARE(window.Table().RowOfIp(QStringLiteral("127.0.0.5")), 1);
    QCOMPARE(log.Count(QStringLiteral("RequestSender::SendUdp,")), 3);
    QCOMPARE(log.Count(QStringLiteral(" 2 127.0.0.5")), 1);

    const DeviceInfo *full = window.Registry().find(QStringLiteral("127.0.0.5"));
    QVERIFY(full && full->saved);
    QCOMPARE(full->device, QStringLiteral("PS-Five"));
    QCOMPARE(full->mac, QStringLiteral("02:00:7f:00:00:05"));
    QCOMPARE(full->csid, QStringLiteral("ZARN7F000005"));
    QCOMPARE(full->time, QStringLiteral("120"));
    QCOMPARE(full->password, DefaultDevicePassword());

    // The group read first numbers the default name 0; its defaults stay out of the file.
    const DeviceInfo *sparse = window.Registry().find(QStringLiteral("127.0.0.4"));
    QVERIFY(sparse && sparse->saved);
    QCOMPARE(sparse->device, QStringLiteral("PRINTER_0"));
    QCOMPARE(sparse->userName, QStringLiteral("admin"));
    QCOMPARE(sparse->password, DefaultDevicePassword());
    QCOMPARE(sparse->ip, QString());
    QCOMPARE(sparse->mac, QString());
    QCOMPARE(sparse->csid, QString());
    QCOMPARE(sparse->time, QStringLiteral("42"));
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("127.0.0.4/device")), QString());
    // The counter moved for the named group too: the third group read is number 2.
    const DeviceInfo *third = window.Registry().find(QStringLiteral("127.0.0.6"));
    QVERIFY(third && third->saved);
    QCOMPARE(third->device, QStringLiteral("PRINTER_2"));
    QCOMPARE(third->time, QStringLiteral("7"));
}

// "Follow the system" (2, also when the key is missing) reads the system's language: the
// rows set it, a Chinese and an English system.
void TestStoredServers::languageAppliedAndWrittenBack_data()
{
    QTest::addColumn<QString>("systemLocale");
    QTest::addColumn<QByteArray>("settingsGroup");
    QTest::addColumn<int>("expected");
    QTest::newRow("English") << "zh_CN" << QByteArray("[Settings]\nlanguage=0\n") << 0;
    QTest::newRow("Chinese") << "en_US" << QByteArray("[Settings]\nlanguage=1\n") << 1;
    QTest::newRow("follow a Chinese system") << "zh_CN" << QByteArray("[Settings]\nlanguage=2\n") << 1;
    QTest::newRow("follow an English system") << "en_US" << QByteArray("[Settings]\nlanguage=2\n") << 0;
    QTest::newRow("missing, Chinese system") << "zh_CN" << QByteArray() << 1;
    QTest::newRow("missing, German system") << "de_DE" << QByteArray() << 0;
}

void TestStoredServers::languageAppliedAndWrittenBack()
{
    QFETCH(QString, systemLocale);
    QFETCH(QByteArray, settingsGroup);
    QFETCH(int, expected);
    const QLocale before;
    QLocale::setDefault(QLocale(systemLocale));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("data"));
    QVERIFY(WriteConfigFile(dataDir, settingsGroup));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), dataDir);
    QCOMPARE(int(fixture.Window().CurrentLanguage()), expected);
    auto *chinese = fixture.Window().findChild<QAction *>(QStringLiteral("actionChinese"));
    auto *english = fixture.Window().findChild<QAction *>(QStringLiteral("actionEnglish"));
    QCOMPARE(chinese->isChecked(), expected == 1);
    QCOMPARE(english->isChecked(), expected == 0);
    // The new translation reaches the widgets through the event loop.
    QTRY_COMPARE(fixture.Button("btnAdd")->text(), expected == 1 ? QStringLiteral("添加") : QStringLiteral("Add"));
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("Settings/language")), QString::number(expected));
}

void TestStoredServers::spinBoxWritesTime_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << 0;
    QTest::newRow("no limit") << -1;
    QTest::newRow("longest") << 6000;
}

void TestStoredServers::spinBoxWritesTime()
{
    QFETCH(int, value);
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("data"));
    QVERIFY(WriteConfigFile(dataDir, TwoServerGroups()));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), dataDir);
    const int row = fixture.Window().Table().RowOfIp(QStringLiteral("127.0.0.5"));
    QVERIFY(row >= 0);
    fixture.Window().Table().SpinBoxAt(row)->setValue(value);
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("127.0.0.5/time")), QString::number(value));
    QCOMPARE(fixture.Window().Registry().find(QStringLiteral("127.0.0.5"))->time, QString::number(value));
    // The other server's group is not touched.
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("127.0.0.4/time")), QStringLiteral("42"));
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("127.0.0.4/device")), QString());
}

QTEST_MAIN(TestStoredServers)
#include "tst_StoredServers.moc"
