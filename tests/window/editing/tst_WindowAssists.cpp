// Small things a user meets: the dialog opens over the window, Connect on a refused
// login offers to fix the account, and Settings -> Show log shows the log file as it grows.

#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"

#include "app/LogWindow.h"
#include "core/RotatingLogFile.h"
#include "devices/DeviceTableView.h"
#include "dialogs/AddDevice.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

namespace {

// Only builds a path below the temporary root. The tree goes when root is destroyed, so each test
// declares root before the fixture that works in it.
QString DataDirIn(const QTemporaryDir &root)
{
    return root.filePath(QStringLiteral("ZarnVirtualUSB"));
}

// Looks the dialog up on each call and dereferences it unchecked, so the window must already have
// its dialog.
AddDevice &Dialog(WindowFixture &fixture) { return *fixture.Window().AddDeviceDialog(); }

} // namespace

// Receives what the window asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Kept in order of arrival with repeats, so comparing the whole list also catches a folder
    // opened twice.
    QList<QUrl> opened;

public Q_SLOTS:
    // Called by name through Qt's meta-object system, so it must stay a slot taking one QUrl, and
    // a rename must be repeated in the string given to setUrlHandler.
    void Open(const QUrl &url) { opened << url; }
};

// QtTest runs the private slots in the order declared. Each builds its own fixture, so no window
// or settings file carries over from one test to the next.
class TestWindowAssists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void connectOnRefusedLoginOpensSetInfoOverWindow();
    void showLogFollowsTheLogFile();
    void showLogTellsWhyTheLogIsNotWritten();
    void searchCanBeCancelled();
    void setInfoChoosesOccupancyTime();
    void warnTimeIsStored();
    void closeToTrayIsAnOption();
};

void TestWindowAssists::connectOnRefusedLoginOpensSetInfoOverWindow()
{
    QTemporaryDir root;
    // The settings hold no password for this device while the server started below has an account,
    // which is what brings the record to LoginFailed.
    QVERIFY(WriteConfigFile(DataDirIn(root), "[127.0.0.5]\nip=127.0.0.5\ndevice=PS-Lab\n"));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), DataDirIn(root));
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.5", "Accounts": {"admin": "lab-password"}}])"), QString());
    ZarnVirtualUSB &window = fixture.Window();
    window.move(140, 90);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DeviceInfo *record = window.Registry().find(QStringLiteral("127.0.0.5"));
    QTRY_COMPARE_WITH_TIMEOUT(int(record->state), int(LoginFailed), 8000);
    QTest::qWait(50);

    QPoint dialogCentre;
    QString title;
    // Armed before the click, because the values it captures are compared right after click()
    // returns, with no wait between. Setting it up after the click would be too late.
    DriveWhenShown(&Dialog(fixture), [&] {
        title = Dialog(fixture).windowTitle();
        dialogCentre = Dialog(fixture).frameGeometry().center();
        Dialog(fixture).findChild<QLineEdit *>(QStringLiteral("lePassword"))->setText(QStringLiteral("lab-password"));
        Dialog(fixture).findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    window.Table().OperateButtonAt(0)->click();
    QCOMPARE(title, QStringLiteral("Set Info"));
    // Centred over the window, give or take the rounding of half sizes.
    const QPoint offset = dialogCentre - window.frameGeometry().center();
    // manhattanLength adds both axes: one pixel off in x and one in y gives 2 and passes, while 2
    // and 1 gives 3 and fails.
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    QCOMPARE(record->password, QStringLiteral("lab-password"));
    // A stored password alone is not enough: the state leaves LoginFailed for Free only once the
    // server has accepted the new login.
    QTRY_COMPARE_WITH_TIMEOUT(int(record->state), int(Free), 8000);
}

void TestWindowAssists::showLogFollowsTheLogFile()
{
    WindowFixture fixture;
    const QString path = RotatingLogFile::PathIn(fixture.DataDir());
    // Written as the program writes it, with a small cap so that it rotates under the window.
    RotatingLogFile writer(path, 400);
    // Appended before the log window opens, so the first text comparison covers what was in the
    // file beforehand, and the loop covers what is added afterwards.
    QVERIFY(writer.Append(QStringLiteral("2027-01-01T10:00:00.000 info Device 198.18.0.2 login success")));
    fixture.Window().findChild<QAction *>(QStringLiteral("actionShowLog"))->trigger();
    auto *logWindow = fixture.Window().findChild<LogWindow *>();
    QVERIFY(logWindow);
    QVERIFY(QTest::qWaitForWindowExposed(logWindow));
    auto *text = logWindow->findChild<QPlainTextEdit *>(QStringLiteral("pteLog"));
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->toPlainText(), QStringLiteral("2027-01-01T10:00:00.000 info Device 198.18.0.2 login success"));

    // Lines added later come in as they are written, also across the move to a new file.
    QStringList expected{text->toPlainText()};
    // The first line has 60 characters and these twelve have 698 less 60, that is 638, so together
    // they pass the cap of 400 and force a rotation. The text is compared after i = 3, 7 and 11,
    // and lines from before the rotation must still be there.
    for (int i = 0; i < 12; ++i) {
        expected << QStringLiteral("line %1 of the log, long enough to fill the small file").arg(i);
        QVERIFY(writer.Append(expected.last()));
        if (i % 4 == 3)
            QTRY_COMPARE_WITH_TIMEOUT(text->toPlainText(), expected.join(QLatin1Char('\n')), 3000);
    }
    // Proves that the rotation happened; without it the comparisons could pass on a single file
    // that only grew.
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".1")));
    QTRY_COMPARE_WITH_TIMEOUT(text->toPlainText(), expected.join(QLatin1Char('\n')), 3000);

    // Asked again, the same window comes forward.
    fixture.Window().findChild<QAction *>(QStringLiteral("actionShowLog"))->trigger();
    QCOMPARE(fixture.Window().findChildren<LogWindow *>().size(), 1);

    UrlCatcher catcher;
    // The handler is global to the process and points at a local object, so it is removed straight
    // after the click. While it is set, file URLs reach the catcher instead of the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    logWindow->findChild<QPushButton *>(QStringLiteral("btnOpenFolder"))->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(fixture.DataDir())});
}

// A log the program refuses to write (a link in its place) is not shown either, and the
// window says why.
void TestWindowAssists::showLogTellsWhyTheLogIsNotWritten()
{
    WindowFixture fixture;
    const QString path = RotatingLogFile::PathIn(fixture.DataDir());
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("private.txt"));
    QFile secret(target);
    QVERIFY(secret.open(QIODevice::WriteOnly) && secret.write("not for the log window\n") > 0);
    secret.close();
    // The link takes the log's own path, so it has to be made before anything else creates a file
    // there.
    QVERIFY(QFile::link(target, path));
    RotatingLogFile writer(path);
    QVERIFY(!writer.Append(QStringLiteral("refused")));
    // The window is given the writer that has just refused a line. The writer is declared first
    // and so outlives the window holding its pointer.
    LogWindow logWindow(path, &writer);
    logWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&logWindow));
    // Following the link would put the target's line in this view, so empty text shows that it was
    // not read.
    QVERIFY(logWindow.findChild<QPlainTextEdit *>(QStringLiteral("pteLog"))->toPlainText().isEmpty());
    auto *status = logWindow.findChild<QLabel *>(QStringLiteral("lbLogStatus"));
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), QStringLiteral("The log is not written: a link or a file that is not the program's own has its name."));
}

void TestWindowAssists::searchCanBeCancelled()
{
    WindowFixture fixture;
    // Both flags start false, so the test also fails if the dialog never appears and the callback
    // never runs.
    bool cancelShown = false;
    bool okHidden = false;
    DriveWhenShown(&Dialog(fixture), [&] {
        auto *cancel = Dialog(fixture).findChild<QPushButton *>(QStringLiteral("cancelButton"));
        cancelShown = cancel->isVisible();
        okHidden = !Dialog(fixture).findChild<QPushButton *>(QStringLiteral("okButton"))->isVisible();
        cancel->click();
    });
    // Started before the click, so the measured time takes in opening the dialog, cancelling and
    // closing it.
    QElapsedTimer clock;
    clock.start();
    fixture.Button("btnAdd")->click();
    QVERIFY(cancelShown);
    QVERIFY(okHidden);
    // Given up at once, well before the search's four seconds.
    QVERIFY(clock.elapsed() < 2000);
    QVERIFY(!Dialog(fixture).isVisible());
    QCOMPARE(fixture.Table()->rowCount(), 0);
}

void TestWindowAssists::setInfoChoosesOccupancyTime()
{
    QTemporaryDir root;
    QVERIFY(WriteConfigFile(DataDirIn(root), "[127.0.0.6]\nip=127.0.0.6\ndevice=PS-Front-Desk\ntime=500\n"));
    WindowFixture fixture(QStringLiteral("127.0.0.1"), DataDirIn(root));
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.6"}])"), QString());
    ZarnVirtualUSB &window = fixture.Window();
    DeviceInfo *record = window.Registry().find(QStringLiteral("127.0.0.6"));
    QTRY_COMPARE_WITH_TIMEOUT(int(record->state), int(Free), 8000);
    QTest::qWait(50);

    // The start value tells failures apart: -2 means the callback never ran, -3 that the time
    // field was hidden, and 500 is the value from the settings file.
    int shownTime = -2;
    DriveWhenShown(&Dialog(fixture), [&] {
        auto *time = Dialog(fixture).findChild<QSpinBox *>(QStringLiteral("sbTime"));
        shownTime = time->isVisible() ? time->value() : -3;
        time->setValue(120);
        Dialog(fixture).findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    // The signal is emitted directly, so no mouse position or shown window is needed; index row 0
    // is the one configured device.
    Q_EMIT fixture.Table()->doubleClicked(fixture.Table()->model()->index(0, 1));
    QCOMPARE(shownTime, 500);
    QCOMPARE(record->time, QStringLiteral("120"));
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("127.0.0.6/time")), QStringLiteral("120"));
    QPushButton *connect = window.Table().OperateButtonAt(0);
    // The tooltip must follow the new value at once: 120 s is written as 2:00.
    QCOMPARE(connect->toolTip(), QStringLiteral("Connect takes the printer for 2:00 (120 s)"));

    // Connect asks the server for that time.
    connect->click();
    QTRY_COMPARE_WITH_TIMEOUT(int(record->state), int(OccupiedBySelf), 8000);
    QProgressBar *bar = window.Table().TimeBarAt(0);
    // Up to five seconds less than the 120 asked for is accepted; a request still using the old
    // 500 would fall outside the range.
    QVERIFY2(bar->maximum() >= 115 && bar->maximum() <= 120, qPrintable(QString::number(bar->maximum())));
}

void TestWindowAssists::warnTimeIsStored()
{
    WindowFixture fixture;
    int shown = -1;
    // Queued first because trigger() returns only after the dialog has closed; the timer fires in
    // the dialog's own event loop. If no modal dialog comes within 5 s, shown stays -1 and the
    // comparison below fails.
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000))
            return;
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *seconds = dialog->findChild<QSpinBox *>(QStringLiteral("sbWarn"));
        shown = seconds->value();
        seconds->setValue(90);
        dialog->accept();
    });
    fixture.Window().findChild<QAction *>(QStringLiteral("actionWarnTime"))->trigger();
    // This test writes no warning time beforehand, so 60 is what the dialog offers when the user
    // has chosen nothing.
    QCOMPARE(shown, 60);
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("Settings/warnBeforeEnd")), QStringLiteral("90"));
}

void TestWindowAssists::closeToTrayIsAnOption()
{
    WindowFixture fixture;
    ZarnVirtualUSB &window = fixture.Window();
    auto *option = window.findChild<QAction *>(QStringLiteral("actionCloseToTray"));
    QVERIFY(option->isCheckable());
    QVERIFY(!option->isChecked()); // off unless chosen
    // Triggering a checkable action also toggles it, so the option is on from here and the close
    // below is tested with it set.
    option->trigger();
    QCOMPARE(ConfigValue(fixture.ConfigPath(), QStringLiteral("Settings/closeToTray")), QStringLiteral("true"));

    // Without a notification area (as here) there is no icon to come back by: closing
    // still ends the window.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // close() returns false when the window ignores the close event, so this tells a real close
    // from a window that merely hid itself.
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
}

// The .moc include after it is needed because the Q_OBJECT classes are defined in this .cpp and
// not in a header.
QTEST_MAIN(TestWindowAssists)
#include "tst_WindowAssists.moc"
