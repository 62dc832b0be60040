// Choosing and extracting the USB client: names, one directory level, copy only when absent.

#include "usbclient/ClientBootstrap.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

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

private slots:
    void clientChoice_data();
    void clientChoice();
    void architectureWidth_data();
    void architectureWidth();
    void directoryLevel();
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
