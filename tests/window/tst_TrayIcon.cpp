// The notification-area icon on a real notification area (trayer, on the virtual display
// this test runs on): it says what this computer holds, reopens the window, takes and gives
// back each listed server's printer, and with "Close to tray" closing the window only hides
// it until the icon's Quit.

#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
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

QTEST_MAIN(TestTrayIcon)
#include "tst_TrayIcon.moc"
