// Settings → "Give back after printing…" and "Start at login" on the real window: what the
// user chooses reaches the settings file and the desktop's autostart folder.

#include "tests/window/WindowFixture.h"

#include "zarn_build_config.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QSettings>
#include <QtTest>

namespace {

// Looks the action up by object name among the window's children. findChild gives null for an
// unknown name and the tests use the result at once, so the names passed here must match those set
// on the window's actions.
QAction *Action(WindowFixture &fixture, const char *name)
{
    return fixture.Window().findChild<QAction *>(QLatin1String(name));
}

} // namespace

class TestPrintSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lingerChosenIsStored();
    void startAtLoginWritesAndRemovesTheEntry();
    void startAtLoginThatCannotBeWrittenIsTold();
};

void TestPrintSettings::lingerChosenIsStored()
{
    WindowFixture fixture;
    int shown = -1;
    // Armed before the trigger, because trigger() returns only after the dialog is closed. The
    // lambda runs from the dialog's own event loop; if it finds no visible input dialog, shown
    // stays -1 and the comparison with 60 fails.
    QTimer::singleShot(300, [&shown] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QInputDialog *>(widget);
            if (dialog && dialog->isVisible()) {
                shown = dialog->intValue();
                dialog->setIntValue(15);
                dialog->accept();
            }
        }
    });
    Action(fixture, "actionPrintLinger")->trigger();
    QCOMPARE(shown, 60);
    QSettings file(fixture.ConfigPath(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("Settings/printLinger")).toInt(), 15);
}

void TestPrintSettings::startAtLoginWritesAndRemovesTheEntry()
{
    QTemporaryDir config;
    // Set before a window is built, so that its start-at-login state comes from this empty folder
    // and not from the autostart entries of whoever runs the test.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString entry = config.filePath(QStringLiteral("autostart/%1.desktop").arg(QLatin1String(ZarnBuild::kAppId)));
    {
        WindowFixture fixture;
        QAction *action = Action(fixture, "actionStartAtLogin");
        QVERIFY(!action->isChecked());
        action->trigger();
        QVERIFY(action->isChecked());
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QStringLiteral("Exec=\"%1\" --background\n").arg(QCoreApplication::applicationFilePath())),
                 qPrintable(text));
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    }
    // The next start shows what the desktop will do; unchecking removes the entry.
    WindowFixture fixture;
    QAction *action = Action(fixture, "actionStartAtLogin");
    QVERIFY(action->isChecked());
    action->trigger();
    QVERIFY(!QFile::exists(entry));
    // Later tests in this process would otherwise inherit the path of a folder that QTemporaryDir
    // deletes on return.
    qunsetenv("XDG_CONFIG_HOME");
}

void TestPrintSettings::startAtLoginThatCannotBeWrittenIsTold()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // A file where the autostart folder should be.
    QFile blocker(config.filePath(QStringLiteral("autostart")));
    // Opening for writing creates the empty file. Nothing can be created beneath a path that is a
    // file, even by root, whom a read-only folder would not stop.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WindowFixture fixture;
    ModalBoxCloser closer;
    QAction *action = Action(fixture, "actionStartAtLogin");
    action->trigger();
    // Triggering a checkable action flips its mark first, so an unchecked action here means the
    // window took the mark back after the failure.
    QVERIFY(!action->isChecked());
    QCOMPARE(closer.Texts(), QStringList{QStringLiteral("The program's start at login could not be changed.")});
    qunsetenv("XDG_CONFIG_HOME");
}

QTEST_MAIN(TestPrintSettings)
#include "tst_PrintSettings.moc"
