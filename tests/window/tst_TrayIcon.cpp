// The notification-area icon on a real notification area (trayer, on the virtual display
// this test runs on): it says what this computer holds (in the same words of time left as the
// row's tooltip), reopens the window, takes and gives back each listed server's printer, and
// with "Close to tray" closing the window only hides it until the icon's Quit.

#include "tests/support/ShownToolTip.h"
#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

class TestTrayIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void closesToTrayAndBack();
    void menuTakesAndGivesBackEachServer();
    void rowToolTipReadsTheTimeAsTheIcon();

private:
    // The item of that text in the icon's menu, or null.
    static QAction *MenuItem(ZarnVirtualUSB &window, const QString &text);
    QProcess notificationArea;
};

void TestTrayIcon::initTestCase()
{
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (qEnvironmentVariableIsEmpty("DISPLAY") || trayer.isEmpty())
        QSKIP("needs a display and trayer (scripts/install-deps.sh); run under tests/window/with-virtual-display.sh");
    notificationArea.start(trayer, {QStringLiteral("--edge"), QStringLiteral("top")});
    QVERIFY(notificationArea.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 5000);
}

void TestTrayIcon::cleanupTestCase()
{
    notificationArea.kill();
    notificationArea.waitForFinished(3000);
}

void TestTrayIcon::closesToTrayAndBack()
{
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("data"));
    QVERIFY(WriteConfigFile(dataDir, "[Settings]\nlanguage=0\ncloseToTray=true\n"));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), dataDir);
    ZarnVirtualUSB &window = fixture.Window();
    auto *icon = window.findChild<QSystemTrayIcon *>();
    QVERIFY(icon);
    QVERIFY(icon->isVisible());
    QCOMPARE(icon->toolTip(), QStringLiteral("No printer held by this computer"));
    QVERIFY(window.findChild<QAction *>(QStringLiteral("actionCloseToTray"))->isChecked());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.close()); // only hidden
    QVERIFY(!window.isVisible());

    const auto action = [icon](const QString &text) -> QAction * {
        for (QAction *candidate : icon->contextMenu()->actions()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    };
    QVERIFY(action(QStringLiteral("Open ZarnVirtualUSB")));
    action(QStringLiteral("Open ZarnVirtualUSB"))->trigger();
    QTRY_VERIFY(window.isVisible());

    QVERIFY(action(QStringLiteral("Quit")));
    action(QStringLiteral("Quit"))->trigger();
    QTRY_VERIFY(!window.isVisible());
}

QAction *TestTrayIcon::MenuItem(ZarnVirtualUSB &window, const QString &text)
{
    auto *icon = window.findChild<QSystemTrayIcon *>();
    if (!icon)
        return nullptr;
    for (QAction *candidate : icon->contextMenu()->actions())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

// Each added server has its item: Connect while it is free, Disconnect while this computer
// holds it; the server sees its device taken and given back.
void TestTrayIcon::menuTakesAndGivesBackEachServer()
{
    ProtocolWindow fixture;
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.2", "HostName": "PS-Two"},
                                      {"Address": "127.0.0.3", "HostName": "PS-Three"}])"),
             QString());
    fixture.AddServer(QStringLiteral("127.0.0.2"), QStringLiteral("PS-Two"));
    fixture.AddServer(QStringLiteral("127.0.0.3"), QStringLiteral("PS-Three"));
    QVERIFY(fixture.WaitForState(QStringLiteral("127.0.0.2"), Free));
    QVERIFY(fixture.WaitForState(QStringLiteral("127.0.0.3"), Free));
    ZarnVirtualUSB &window = fixture.Window();
    const auto device = [&fixture](const char *ip) {
        return fixture.Servers().Control(QStringLiteral("state ") + QLatin1String(ip));
    };

    const auto enabled = [&window](const char *text) {
        QAction *item = MenuItem(window, QLatin1String(text));
        return item && item->isEnabled();
    };
    QTRY_VERIFY_WITH_TIMEOUT(enabled("Connect PS-Two (127.0.0.2)"), 8000);
    QVERIFY(MenuItem(window, QStringLiteral("Connect PS-Three (127.0.0.3)")));
    MenuItem(window, QStringLiteral("Connect PS-Two (127.0.0.2)"))->trigger();
    QTRY_VERIFY(device("127.0.0.2").contains(QStringLiteral("device=occupied holder=127.0.0.1")));
    QVERIFY(device("127.0.0.3").contains(QStringLiteral("device=free")));

    QTRY_VERIFY_WITH_TIMEOUT(enabled("Disconnect PS-Two (127.0.0.2)"), 8000);
    QVERIFY(MenuItem(window, QStringLiteral("Connect PS-Three (127.0.0.3)")));
    MenuItem(window, QStringLiteral("Disconnect PS-Two (127.0.0.2)"))->trigger();
    QTRY_VERIFY(device("127.0.0.2").contains(QStringLiteral("device=free")));
    QTRY_VERIFY_WITH_TIMEOUT(enabled("Connect PS-Two (127.0.0.2)"), 10000);
}

// Shown at two moments a few seconds apart, the row's tooltip reads the time left of a hold
// as the icon's tooltip reads it at that moment ("4:58"), counting down with it.
void TestTrayIcon::rowToolTipReadsTheTimeAsTheIcon()
{
    ProtocolWindow fixture;
    const QString ip = QStringLiteral("127.0.0.2");
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.2", "HostName": "PS-Two"}])"), QString());
    fixture.AddServer(ip, QStringLiteral("PS-Two"));
    QVERIFY(fixture.WaitForState(ip, Free));
    fixture.SpinBox(ip)->setValue(300);
    fixture.ClickOperate(ip);
    QVERIFY(fixture.WaitForState(ip, OccupiedBySelf, 8000));
    auto *icon = fixture.Window().findChild<QSystemTrayIcon *>();
    QVERIFY(icon);

    const QRegularExpression rowTime(QStringLiteral("\nHeld by this computer with (\\d:\\d\\d) left$"));
    const QRegularExpression iconTime(QStringLiteral("\nPS-Two \\(127\\.0\\.0\\.2\\): (\\d:\\d\\d) left\\.$"));
    const auto timeLeft = [](const QString &time) { return time.section(QLatin1Char(':'), 0, 0).toInt() * 60 + time.section(QLatin1Char(':'), 1).toInt(); };
    QTRY_VERIFY(iconTime.match(icon->toolTip()).hasMatch());
    int before = 0;
    for (int moment = 0; moment < 2; ++moment) {
        if (moment > 0)
            QTest::qWait(3000);
        const QString row = ShownCellToolTip(fixture.Table(), fixture.Row(ip), 1);
        const QRegularExpressionMatch shown = rowTime.match(row);
        QVERIFY2(shown.hasMatch(), qPrintable(row));
        QVERIFY(row.startsWith(QStringLiteral("Server: PS-Two\nAddress: 127.0.0.2\n")));
        const QRegularExpressionMatch told = iconTime.match(icon->toolTip());
        QVERIFY2(told.hasMatch(), qPrintable(icon->toolTip()));
        QCOMPARE(shown.captured(1), told.captured(1));
        const int seconds = timeLeft(shown.captured(1));
        QVERIFY2(seconds > 240 && seconds <= 300, qPrintable(shown.captured(1)));
        if (moment > 0)
            QVERIFY2(seconds <= before - 2, qPrintable(QStringLiteral("%1 then %2").arg(before).arg(seconds)));
        before = seconds;
    }
}

QTEST_MAIN(TestTrayIcon)
#include "tst_TrayIcon.moc"
