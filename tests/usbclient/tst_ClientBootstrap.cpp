// Choosing and extracting the USB client: names, one directory level, copy only when absent.

#include "usbclient/ClientBootstrap.h"
#include "usbclient/ClientFileCheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kResource = QStringLiteral(":/test/client.bin");

QByteArray Content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class ClientBootstrapTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clientChoice_data();
    void clientChoice();
    void architectureWidth_data();
    void architectureWidth();
    void directoryLevel();
    void foldersMadeForTheOwnerOnly();
    void clientFileChecked_data();
    void clientFileChecked();
    void extractsWhenAbsentWithOwnerPermissions();
    void existingClientNeverReplaced();
    void failedCopyReported();
    void clientOutputNotKeptAndInputStaysOpen();
};

void ClientBootstrapTest::clientChoice_data()
{
    QTest::addColumn<bool>("is64Bit");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("resourcePath");
    QTest::newRow("64-bit") << true << "vhui64.exe" << ":/ZarnVirtualUSB/Image/vhui64.exe";
    QTest::newRow("32-bit") << false << "vhui32.exe" << ":/ZarnVirtualUSB/Image/vhui32.exe";
}

void ClientBootstrapTest::clientChoice()
{
    QFETCH(bool, is64Bit);
    QFETCH(QString, fileName);
    QFETCH(QString, resourcePath);
    QCOMPARE(ClientFileName(is64Bit), fileName);
    QCOMPARE(ClientResourcePath(is64Bit), resourcePath);
}

void ClientBootstrapTest::architectureWidth_data()
{
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<bool>("is64Bit");
    for (const char *name : {"x86_64", "arm64", "ia64", "mips64", "power64", "riscv64", "sparcv9", "s390x"})
        QTest::newRow(name) << name << true;
    for (const char *name : {"i386", "arm", "mips", "power", "sparc", "riscv32", "wasm", "unknown", ""})
        QTest::newRow(*name ? name : "empty") << name << false;
}

void ClientBootstrapTest::architectureWidth()
{
    QFETCH(QString, architecture);
    QFETCH(bool, is64Bit);
    QCOMPARE(Is64BitCpuArchitecture(architecture), is64Bit);
}

void ClientBootstrapTest::directoryLevel()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString level = dir.filePath(QStringLiteral("Resource"));
    QVERIFY(MakeDirectoryLevel(level));
    QVERIFY(QFileInfo(level).isDir());
    QVERIFY(MakeDirectoryLevel(level));
    // Only one level: a missing parent is not made.
    QVERIFY(!MakeDirectoryLevel(dir.filePath(QStringLiteral("missing/Resource"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    // A file in the way is no directory.
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!MakeDirectoryLevel(file.fileName()));
}

// Even where new files are meant for the user's group (umask 002), nobody but the owner may
// put a program into the folders made for the client.
void ClientBootstrapTest::foldersMadeForTheOwnerOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const mode_t previous = umask(002);
    const QString data = dir.filePath(QStringLiteral("share/ZarnVirtualUSB"));
    const bool madePath = MakeDirectoryPath(data);
    const bool madeLevel = MakeDirectoryLevel(data + QStringLiteral("/Resource"));
    umask(previous);
    QVERIFY(madePath);
    QVERIFY(madeLevel);
    for (const QString &path : {data, data + QStringLiteral("/Resource")}) {
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
    }
    QVERIFY(MakeDirectoryPath(data));
}

void ClientBootstrapTest::clientFileChecked_data()
{
    // Paths below the data folder "data", and the mode given to them (-1: left alone).
    QTest::addColumn<QString>("changed");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("toAnotherUser");
    QTest::addColumn<QString>("reason");  // empty: the client may start
    QTest::newRow("the user's own") << "" << -1 << false << "";
    QTest::newRow("outside the data folder does not count") << ".." << 0777 << false << "";
    QTest::newRow("client group-writable") << "Resource/vhui64.exe" << 0764 << false
                                          << "other users can change %1/Resource/vhui64.exe.";
    QTest::newRow("client writable by all") << "Resource/vhui64.exe" << 0746 << false
                                           << "other users can change %1/Resource/vhui64.exe.";
    QTest::newRow("client folder group-writable") << "Resource" << 0770 << false << "other users can change %1/Resource.";
    QTest::newRow("data folder writable by all") << "" << 0707 << false << "other users can change %1.";
    QTest::newRow("client of another user") << "Resource/vhui64.exe" << -1 << true
                                           << "%1/Resource/vhui64.exe belongs to another user.";
    QTest::newRow("client folder of another user") << "Resource" << -1 << true << "%1/Resource belongs to another user.";
    QTest::newRow("client is a link") << "link" << -1 << false << "%1/Resource/vhui64.exe is a link or not of the expected kind.";
    QTest::newRow("client is a folder") << "folder" << -1 << false << "%1/Resource/vhui64.exe is a link or not of the expected kind.";
}

// Someone else who could change the client or its folders could have planted a program
// there: it is not started, and the warning names the file and why.
void ClientBootstrapTest::clientFileChecked()
{
    QFETCH(QString, changed);
    QFETCH(int, mode);
    QFETCH(bool, toAnotherUser);
    QFETCH(QString, reason);
    if (toAnotherUser && geteuid() != 0)
        QSKIP("needs root to give a file to another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(MakeDirectoryPath(data));
    QVERIFY(MakeDirectoryLevel(data + QStringLiteral("/Resource")));
    const QString client = data + QStringLiteral("/Resource/vhui64.exe");
    if (changed == QLatin1String("link")) {
        QVERIFY(ExtractClient(kResource, data + QStringLiteral("/Resource/real.exe")));
        QVERIFY(QFile::link(data + QStringLiteral("/Resource/real.exe"), client));
    } else if (changed == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(client));
        QVERIFY(QFile::setPermissions(client, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    } else {
        QVERIFY(ExtractClient(kResource, client));
    }
    const QString target = QDir::cleanPath(data + QLatin1Char('/') + changed);
    if (mode >= 0)
        QCOMPARE(chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
    if (toAnotherUser)
        QCOMPARE(lchown(QFile::encodeName(target).constData(), 65534, 65534), 0);

    const QString refusal = ClientFileCheck::Refusal(client, data);
    if (reason.isEmpty()) {
        QCOMPARE(refusal, QString());
    } else {
        QCOMPARE(refusal, QStringLiteral("The program file %1 is not started: %2").arg(client, reason.arg(data)));
    }
}

void ClientBootstrapTest::extractsWhenAbsentWithOwnerPermissions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString clientPath = dir.filePath(ClientFileName(true));
    QVERIFY(ExtractClient(kResource, clientPath));
    QCOMPARE(Content(clientPath), Content(kResource));
    const QFileDevice::Permissions permissions = QFile::permissions(clientPath);
    QVERIFY(permissions.testFlag(QFileDevice::ReadOwner));
    QVERIFY(permissions.testFlag(QFileDevice::WriteOwner));
    QVERIFY(permissions.testFlag(QFileDevice::ExeOwner));
}

void ClientBootstrapTest::existingClientNeverReplaced()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString clientPath = dir.filePath(ClientFileName(false));
    QFile older(clientPath);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("older client");
    older.close();
    QVERIFY(older.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    QVERIFY(ExtractClient(kResource, clientPath));
    QCOMPARE(Content(clientPath), QByteArray("older client"));
    QVERIFY(!QFile::permissions(clientPath).testFlag(QFileDevice::WriteOwner));
}

void ClientBootstrapTest::failedCopyReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString intoMissing = dir.filePath(QStringLiteral("missing/vhui64.exe"));
    QVERIFY(!ExtractClient(kResource, intoMissing));
    QVERIFY(!QFile::exists(intoMissing));
    const QString fromMissing = dir.filePath(QStringLiteral("vhui64.exe"));
    QVERIFY(!ExtractClient(QStringLiteral(":/test/absent.bin"), fromMissing));
    QVERIFY(!QFile::exists(fromMissing));
}

// A client that writes much: none of it piles up in the program, and the client keeps its
// input, whose end tells it that the program is gone.
void ClientBootstrapTest::clientOutputNotKeptAndInputStaysOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString clientPath = dir.filePath(ClientFileName(true));
    QFile client(clientPath);
    QVERIFY(client.open(QIODevice::WriteOnly));
    client.write("#!/bin/sh\n"
                 "[ \"$1\" = -g ] || exit 3\n"
                 "head -c 4194304 /dev/zero\n"
                 "echo 'stand-in client: this line goes to the log of the test' >&2\n"
                 "touch \"$(dirname \"$0\")/written\"\n"
                 "cat >/dev/null\n");
    client.close();
    QVERIFY(client.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    QProcess process;
    StartClient(process, clientPath);
    QVERIFY(process.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("written"))), 10000);
    QTest::qWait(200);
    QCOMPARE(process.bytesAvailable(), 0);
    QCOMPARE(process.readAllStandardOutput().size(), 0);
    QCOMPARE(process.readAllStandardError().size(), 0);

    QCOMPARE(process.state(), QProcess::Running);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(ClientBootstrapTest)
#include "tst_ClientBootstrap.moc"
