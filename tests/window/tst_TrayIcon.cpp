// The notification-area icon on a real notification area (trayer, on the virtual display
// this test runs on): it says what this computer holds, reopens the window, and with
// "Close to tray" closing the window only hides it until the icon's Quit.

#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"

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

private:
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

QTEST_MAIN(TestTrayIcon)
#include "tst_TrayIcon.moc"
