// The log file keeps to its cap by rotating, and receives the framework's messages
// from every thread. A link or a file of another put under its name is never written
// through, and a folder that does not let it rotate stops it at its cap.

#include "core/RotatingLogFile.h"
#include "tests/support/PermissionChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that is missing or cannot be read gives empty bytes, just like an empty one. Tests that
// care about the difference also ask whether the file exists.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The data is flushed when the local QFile is destroyed, so it is on
// disk for the caller.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What reached the handler that was installed before the log file's.
QStringList g_handedOn;
// The handler that RecordHandedOn replaced; it is called in turn so that the test framework still
// sees the messages.
QtMessageHandler g_outerHandler = nullptr;

void RecordHandedOn(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_handedOn << message;
    if (g_outerHandler)
        g_outerHandler(type, context, message);
}

} // namespace

class TestRotatingLogFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keepsToCapAndRotates_data();
    void keepsToCapAndRotates();
    void lineLongerThanCapIsCut();
    void messagesOfEveryThreadReachFile();
    void plantedNameIsNotWrittenThrough_data();
    void plantedNameIsNotWrittenThrough();
    void fileOfAnotherUserIsRefused();
    void openFileIsClosedToOthers();
    void stopIsSaidOnce();
    void readOnlyFolderKeepsToCap();
    void plantedOldFileLinkIsNotFollowed_data();
    void plantedOldFileLinkIsNotFollowed();
};

// Runs before the other tests, so RecordHandedOn is already in place when a test calls
// WriteMessagesTo and becomes the handler that the log passes messages on to.
void TestRotatingLogFile::initTestCase()
{
    g_outerHandler = qInstallMessageHandler(RecordHandedOn);
}

void TestRotatingLogFile::keepsToCapAndRotates_data()
{
    QTest::addColumn<int>("keptOldFiles");
    QTest::newRow("one old file") << 1;
    QTest::newRow("three old files") << 3;
}

// Each line is 19 characters and a newline, so 400 of them make 8000 bytes. That is at least eight
// files of 1000 bytes, more than the four kept at most, so the oldest ones have to be dropped in
// both rows.
void TestRotatingLogFile::keepsToCapAndRotates()
{
    QFETCH(int, keptOldFiles);
    QTemporaryDir dir;
    // In a folder not made yet, as on a first start.
    const QString path = RotatingLogFile::PathIn(dir.filePath(QStringLiteral("data")));
    constexpr qint64 cap = 1000;
    RotatingLogFile log(path, cap, keptOldFiles);
    for (int i = 0; i < 400; ++i)
        QVERIFY(log.Append(QStringLiteral("line %1 of the log").arg(i, 3, 10, QLatin1Char('0'))));

    QVERIFY(QFileInfo(path).size() <= cap);
    for (int n = 1; n <= keptOldFiles; ++n) {
        const QString old = path + QLatin1Char('.') + QString::number(n);
        QVERIFY2(QFileInfo(old).isFile(), qPrintable(old));
        QVERIFY(QFileInfo(old).size() <= cap);
        // An old file has to be well filled: rotating far too early would also keep every file
        // below the cap.
        QVERIFY(QFileInfo(old).size() > cap / 2);
    }
    // One number past the last kept file must not exist, or old files would pile up.
    QVERIFY(!QFileInfo::exists(path + QLatin1Char('.') + QString::number(keptOldFiles + 1)));
    // The newest line is in the file, the one before it where rotation put it.
    QFile current(path);
    QVERIFY(current.open(QIODevice::ReadOnly));
    QVERIFY(current.readAll().endsWith("line 399 of the log\n"));
}

void TestRotatingLogFile::lineLongerThanCapIsCut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("z.log"));
    RotatingLogFile log(path, 100);
    // Cutting the line still counts as success. Rotating could not help, since 500 characters do
    // not fit into an empty file of 100 bytes either.
    QVERIFY(log.Append(QString(500, QLatin1Char('x'))));
    QCOMPARE(QFileInfo(path).size(), qint64(100));
}

void TestRotatingLogFile::messagesOfEveryThreadReachFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("z.log"));
    RotatingLogFile log(path);
    WriteMessagesTo(&log);
    qInfo("from the main thread");
    QThread *worker = QThread::create([] {
        for (int i = 0; i < 50; ++i)
            qWarning("from a worker %d", i);
    });
    worker->start();
    // The worker has to be done before writing stops, or its last messages would miss the file.
    QVERIFY(worker->wait(5000));
    delete worker;
    // The log is a local object, so it is taken out of the message handling before it is
    // destroyed. The message after this must not reach the file, which the line count below
    // proves.
    WriteMessagesTo(nullptr);
    qInfo("after writing stopped");

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // One line from the main thread, 50 from the worker, and the empty piece behind the last
    // newline. The main thread's line has index 0, so index 50 is the worker's message 49.
    QCOMPARE(lines.size(), 1 + 50 + 1); // the last split is the empty rest
    QVERIFY(lines.first().endsWith(" info from the main thread"));
    QVERIFY(lines.at(50).endsWith(" warning from a worker 49"));
}

void TestRotatingLogFile::plantedNameIsNotWrittenThrough_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("link to a file of the user") << "symlink";
    QTest::newRow("link to a missing file") << "dangling symlink";
    QTest::newRow("second name of a file of the user") << "hard link";
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO that someone reads") << "fifo";
}

void TestRotatingLogFile::plantedNameIsNotWrittenThrough()
{
    QFETCH(QString, planted);
    QTemporaryDir dir;
    const QString path = RotatingLogFile::PathIn(dir.path());
    const QString target = dir.filePath(QStringLiteral("bashrc"));
    const QByteArray original("export PATH=/usr/bin\n");
    // For the dangling link the target stays missing, so that a log file created through the link
    // would be noticed.
    if (planted != QLatin1String("dangling symlink"))
        QVERIFY(WriteFile(target, original));
    // Matches both "symlink" and "dangling symlink".
    if (planted.endsWith(QLatin1String("symlink")))
        QVERIFY(QFile::link(target, path));
    else if (planted == QLatin1String("hard link"))
        QCOMPARE(link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
    else if (planted == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // With a reader the FIFO opens for writing; it is still no file for the log.
    QFile reader(path);
    if (planted == QLatin1String("fifo")) {
        // Without O_NONBLOCK, opening a FIFO for reading would wait for a writer and hang the
        // test.
        const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(fd >= 0 && reader.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    }

    RotatingLogFile log(path);
    // Tried more than once, because a refusal must last and not give way on a later line.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!log.Append(QStringLiteral("a line that must not land in the target")));
    // A folder cannot be opened for writing at all, while the links, the second name and the FIFO
    // are turned down for what they are.
    QCOMPARE(log.Stopped(), planted == QLatin1String("folder") ? RotatingLogFile::Stop::CannotOpen : RotatingLogFile::Stop::Refused);
    if (planted == QLatin1String("dangling symlink"))
        QVERIFY(!QFileInfo::exists(target));
    else
        QCOMPARE(FileBytes(target), original);
    // The planted name is left as it was for the user to see.
    QCOMPARE(QFileInfo(path).isSymLink(), planted.endsWith(QLatin1String("symlink")));
    // Opening the FIFO may succeed, but not one byte may have been sent to its reader.
    if (planted == QLatin1String("fifo"))
        QCOMPARE(reader.bytesAvailable(), qint64(0));
}

void TestRotatingLogFile::fileOfAnotherUserIsRefused()
{
    // The test goes on only as root, who could write to the other user's file regardless of its
    // permissions. The refusal therefore has to come from looking at the owner.
    if (geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    const QString path = RotatingLogFile::PathIn(dir.path());
    QVERIFY(WriteFile(path, "theirs\n"));
    QCOMPARE(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    RotatingLogFile log(path);
    QVERIFY(!log.Append(QStringLiteral("mine")));
    QCOMPARE(log.Stopped(), RotatingLogFile::Stop::Refused);
    QCOMPARE(FileBytes(path), QByteArray("theirs\n"));
}

// A file left readable by group and others keeps its content, but its permissions are narrowed to
// the owner when the log opens it.
void TestRotatingLogFile::openFileIsClosedToOthers()
{
    QTemporaryDir dir;
    const QString path = RotatingLogFile::PathIn(dir.path());
    QVERIFY(WriteFile(path, "earlier\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    RotatingLogFile log(path);
    QVERIFY(log.Append(QStringLiteral("later")));
    QCOMPARE(FileBytes(path), QByteArray("earlier\nlater\n"));
    // Qt reports the rights of the current user next to those of the owner. Those user bits are
    // masked out, so the comparison fails if any right of group or others is left.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    // A new file is made for the owner only.
    const QString fresh = dir.filePath(QStringLiteral("fresh.log"));
    RotatingLogFile made(fresh);
    QVERIFY(made.Append(QStringLiteral("first")));
    QCOMPARE(QFile::permissions(fresh) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
}

// The dangling link makes the log refuse its file at the first message. Five messages follow, yet
// the notice may come up once, and it has to name the reason.
void TestRotatingLogFile::stopIsSaidOnce()
{
    QTemporaryDir dir;
    const QString path = RotatingLogFile::PathIn(dir.path());
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), path));
    RotatingLogFile log(path);
    // The list is shared by all tests of this class, so messages of earlier ones are dropped
    // before counting.
    g_handedOn.clear();
    WriteMessagesTo(&log);
    for (int i = 0; i < 5; ++i)
        qInfo("line %d", i);
    WriteMessagesTo(nullptr);
    QCOMPARE(g_handedOn.filter(QStringLiteral("is no longer written")).size(), 1);
    QVERIFY(g_handedOn.filter(QStringLiteral("is no longer written")).first().contains(QStringLiteral("link")));
    // Every message still reaches the handler before.
    QCOMPARE(g_handedOn.filter(QStringLiteral("line ")).size(), 5);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere"))));
}

// A folder that allows no renaming keeps the file at its cap: writing stops there.
void TestRotatingLogFile::readOnlyFolderKeepsToCap()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = RotatingLogFile::PathIn(folder);
    // The file has to exist before the folder loses its write permission, since nothing can be
    // created in it afterwards. Writing to an existing file still works.
    QVERIFY(WriteFile(path, "from an earlier run\n"));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    bool allWritten = true;
    {
        // Root normally passes over permission bits, so the rename would succeed and the test
        // would show nothing.
        const PermissionChecks checks;
        QVERIFY2(checks.Apply(), "file permission checks could not be switched on");
        RotatingLogFile log(path);
        const QString line(100, QLatin1Char('x'));
        // 3 MiB of lines, three times the cap.
        for (int i = 0; i < 3 * 1024 * 1024 / 101; ++i)
            allWritten = log.Append(line) && allWritten;
        QCOMPARE(log.Stopped(), RotatingLogFile::Stop::CannotRotate);
        // Taking the notice uses it up, so a caller that asks after each line reports the stop
        // once.
        QVERIFY(!log.TakeStopNotice().isEmpty());
        QVERIFY(log.TakeStopNotice().isEmpty());
    }
    // The folder becomes writable again, as the temporary folder could not be cleared otherwise.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!allWritten);
    const qint64 size = QFileInfo(path).size();
    QVERIFY2(size <= RotatingLogFile::kDefaultMaxBytes, qPrintable(QString::number(size)));
    // Writing stops when the next 101 bytes no longer fit, so less than one line should be free.
    // The margin of 200 shows that the log did not give up early.
    QVERIFY(size > RotatingLogFile::kDefaultMaxBytes - 200);
    QVERIFY(FileBytes(path).startsWith("from an earlier run\n"));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".1")));
}

void TestRotatingLogFile::plantedOldFileLinkIsNotFollowed_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("link to a missing file") << false;
}

// Rotation removes a link planted as the old file, never what it points to.
void TestRotatingLogFile::plantedOldFileLinkIsNotFollowed()
{
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    const QString path = RotatingLogFile::PathIn(dir.path());
    const QString target = dir.filePath(QStringLiteral("bashrc"));
    if (targetExists)
        QVERIFY(WriteFile(target, "keep\n"));
    // The link sits under the name that the first rotation needs for the old file.
    QVERIFY(QFile::link(target, path + QStringLiteral(".1")));
    // A line takes 27 bytes with its newline, so three make 81 and a fourth would reach 108, above
    // the cap of 100. Ten lines therefore rotate the file more than once.
    RotatingLogFile log(path, 100);
    for (int i = 0; i < 10; ++i)
        QVERIFY(log.Append(QStringLiteral("line %1 of twenty-odd bytes").arg(i)));
    QCOMPARE(FileBytes(target), targetExists ? QByteArray("keep\n") : QByteArray());
    // Needed besides the bytes, because FileBytes gives the same empty result for a missing target
    // and for one wrongly created empty.
    QCOMPARE(QFileInfo::exists(target), targetExists);
    // A real old file with log lines has to stand where the link was.
    QVERIFY(!QFileInfo(path + QStringLiteral(".1")).isSymLink());
    QVERIFY(FileBytes(path + QStringLiteral(".1")).startsWith("line "));
}

QTEST_GUILESS_MAIN(TestRotatingLogFile)
#include "tst_RotatingLogFile.moc"
