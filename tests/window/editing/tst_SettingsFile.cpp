/*
 * Prepares a data folder in a given state, opens a window on it and compares modes, table rows,
 * message boxes and file bytes with what that state calls for. Each test runs once per row of its
 * _data function, with a temporary folder of its own, so no files pass from one row to the next.
 * The preparation has a fixed order: files are written first and rights are taken away last.
 */
#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"

#include "devices/DeviceTableView.h"
#include "usbclient/ClientBootstrap.h"

#include "tests/support/LogRecorder.h"
#include "tests/support/PermissionChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSpinBox>
#include <QtTest>

#include <sys/stat.h>

// The settings file as the real window meets it: private to the user, and when it
// cannot be used, the user hears of it once and the window goes on.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dataFolderAndFileKeptToTheUser_data();
    void dataFolderAndFileKeptToTheUser();
    void unusableFileToldOnce_data();
    void unusableFileToldOnce();
};

namespace {

// One complete group. Its time of 500 differs from the 77 set later, so a saved change can be told
// from an untouched file.
const QByteArray kOneServer("[127.0.0.5]\nip=127.0.0.5\ndevice=PS-Five\ntime=500\n");

// Gives the permission bits without the file type: st_mode 0100600 becomes 0600. When stat fails
// the result is -1, which equals no mode, so a missing file fails the comparison.
int ModeOf(const QString &path)
{
    struct stat info = {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// chmod sets the bits exactly, whereas the mode of a newly created file also depends on the umask.
bool SetMode(const QString &path, int mode)
{
    return chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

QString ResourceDir(const QString &dataDir)
{
    return QDir(dataDir).absoluteFilePath(QStringLiteral("Resource"));
}

} // namespace

void TestSettingsFile::dataFolderAndFileKeptToTheUser_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("first start") << false;
    QTest::newRow("folders and file of an earlier version") << true;
}

void TestSettingsFile::dataFolderAndFileKeptToTheUser()
{
    QFETCH(bool, existing);
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("data"));
    if (existing) {
        QVERIFY(WriteConfigFile(dataDir, kOneServer));
        // Folders and file are opened to other users first, so the 0700 and 0600 found below can
        // only come from the window's start.
        QVERIFY(SetMode(dataDir, 0755));
        QVERIFY(SetMode(ResourceDir(dataDir), 0755));
        QVERIFY(SetMode(QDir(ResourceDir(dataDir)).absoluteFilePath(QStringLiteral("config.ini")), 0644));
    }
    WindowFixture fixture(QStringLiteral("127.0.0.1"), dataDir);
    QCOMPARE(ModeOf(dataDir), 0700);
    QCOMPARE(ModeOf(ResourceDir(dataDir)), 0700);
    QCOMPARE(ModeOf(fixture.ConfigPath()), 0600);
    // Row 0 shows that the stored server is still read after the modes were tightened; a first
    // start has no server, hence -1.
    QCOMPARE(fixture.Window().Table().RowOfIp(QStringLiteral("127.0.0.5")), existing ? 0 : -1);
}

void TestSettingsFile::unusableFileToldOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("rowShown");
    QTest::newRow("damaged") << "damaged" << "some of its text is not settings" << true;
    // A folder in the file's place holds no settings to read, so this is the one row without a
    // server in the table; the read-only kinds block writing alone.
    QTest::newRow("a folder") << "folder" << "it is a folder" << false;
    QTest::newRow("read-only file") << "read-only file" << "it cannot be written" << true;
    QTest::newRow("read-only folder") << "read-only folder" << "it cannot be written" << true;
}

void TestSettingsFile::unusableFileToldOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(bool, rowShown);
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("data"));
    const QString resourceDir = ResourceDir(dataDir);
    const QString configPath = QDir(resourceDir).absoluteFilePath(QStringLiteral("config.ini"));
    // The damage follows a complete group: a header without its closing bracket and a line without
    // an equals sign. The server before it can still be read, so its row is expected.
    const QByteArray damaged = kOneServer + "[cut off\nno setting here\n";
    QByteArray text = kOneServer;
    if (kind == QLatin1String("damaged"))
        text = damaged;
    if (kind == QLatin1String("folder")) {
        // This makes config.ini itself a folder and creates Resource on the way, so the client can
        // be extracted there afterwards.
        QVERIFY(QDir().mkpath(configPath));
        text.clear();
    } else {
        QVERIFY(WriteConfigFile(dataDir, text));
    }
    // The window cannot extract its client into a read-only folder: it is there already.
    const bool is64Bit = Is64BitSystem();
    QVERIFY(ExtractClient(ClientResourcePath(is64Bit), QDir(resourceDir).absoluteFilePath(ClientFileName(is64Bit))));
    if (kind == QLatin1String("read-only file"))
        QVERIFY(SetMode(configPath, 0400));
    // With 0500 the folder takes no new entries, so this has to follow the writing of the config
    // file and the client.
    if (kind == QLatin1String("read-only folder"))
        QVERIFY(SetMode(resourceDir, 0500));

    QStringList boxes;
    {
        const PermissionChecks checks;
        QVERIFY(checks.Apply());
        // Recorder and box closer come before the window, since the settings are read while it is
        // made. At the end of the block the window is destroyed first, then these two.
        LogRecorder log;
        ModalBoxCloser closer;
        WindowFixture fixture(QStringLiteral("127.0.0.1"), dataDir);
        ZarnVirtualUSB &window = fixture.Window();
        QCOMPARE(window.Table().RowOfIp(QStringLiteral("127.0.0.5")) >= 0, rowShown);
        if (rowShown) {
            // Later changes fail the same way: nothing more is shown, and the window keeps them.
            window.Table().SpinBoxAt(window.Table().RowOfIp(QStringLiteral("127.0.0.5")))->setValue(77);
            QCOMPARE(window.Registry().find(QStringLiteral("127.0.0.5"))->time, QStringLiteral("77"));
        }
        // A further box could still be on its way through the event loop. The wait lets it open
        // before the texts are taken, which the count of one below relies on.
        QTest::qWait(500);
        boxes = closer.Texts();
        QVERIFY(log.AnyLineContains(configPath));
    }
    // Entries can be removed only from a writable folder, so without this the temporary folder of
    // the "read-only folder" row could not be cleaned up.
    SetMode(resourceDir, 0700);

    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(configPath) && boxes.first().contains(reason), qPrintable(boxes.first()));

    const QStringList copies =
        QDir(resourceDir).entryList({QStringLiteral("config.ini.bad-*")}, QDir::Files);
    if (kind == QLatin1String("damaged")) {
        // The file as it was stays beside it; what could be read goes on, with the change.
        QCOMPARE(copies.size(), 1);
        QVERIFY(boxes.first().contains(copies.first()));
        QCOMPARE(ReadFileBytes(QDir(resourceDir).absoluteFilePath(copies.first())), damaged);
        QCOMPARE(ConfigValue(configPath, QStringLiteral("127.0.0.5/time")), QStringLiteral("77"));
    } else {
        QVERIFY(copies.isEmpty());
        // The window holds 77 where it shows the row, but the disk must be as before: config.ini
        // is still a folder, or its bytes still equal the prepared text with time=500.
        if (kind == QLatin1String("folder"))
            QVERIFY(QFileInfo(configPath).isDir());
        else
            QCOMPARE(ReadFileBytes(configPath), text);
    }
}

QTEST_MAIN(TestSettingsFile)
#include "tst_SettingsFile.moc"
