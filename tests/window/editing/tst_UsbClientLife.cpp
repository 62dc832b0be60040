#include "tests/window/WindowFixture.h"
#include "tests/window/editing/EditingSupport.h"

#include "usbclient/PipeTransport.h"

#include "tests/support/LogRecorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// The USB client from the window's first moment to its last: extracted once, started,
// told to drop every hub on close, ended with the window.
class TestUsbClientLife : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clientExtractedStartedAndEnded();
    void endingWithTheChannelGoneOpensNoBox();
};

namespace {

const char kRequestFifo[] = "/tmp/vhclient";

bool IsFifo(const char *path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISFIFO(info.st_mode);
}

// Our child processes running `program` (the window's client).
QList<qint64> ChildrenRunning(const QString &program)
{
    QList<qint64> pids;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString &task : QDir(QStringLiteral("/proc/%1/task").arg(self)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray children = ReadFileBytes(QStringLiteral("/proc/%1/task/%2/children").arg(self, task));
        for (const QByteArray &pid : children.split(' ')) {
            if (pid.trimmed().isEmpty())
                continue;
            const QByteArray command = ReadFileBytes(QStringLiteral("/proc/%1/cmdline").arg(QString::fromUtf8(pid)));
            if (QFileInfo(QString::fromLocal8Bit(command.split('\0').value(0))).fileName() == program)
                pids << pid.toLongLong();
        }
    }
    return pids;
}

// One command to the running client on its default channel; its reply, or nothing.
QString Command(const std::string &command)
{
    const std::shared_ptr<PipeTransport> transport = MakePlatformPipeTransport();
    const int fd = transport->Open();
    if (fd < 0)
        return QString();
    transport->Write(fd, command);
    char buffer[PipeTransport::kReplyCapacity] = {};
    const int count = transport->Read(fd, buffer, PipeTransport::kReplyCapacity);
    transport->Close(fd);
    return count > 0 ? QString::fromLatin1(buffer, count) : QString();
}

} // namespace

void TestUsbClientLife::clientExtractedStartedAndEnded()
{
    QTemporaryDir root;
    const QString dataDir = root.filePath(QStringLiteral("data"));
    const QString clientPath = QDir(dataDir).absoluteFilePath(QStringLiteral("Resource/vhui64.exe"));
    QDateTime extractedAt;
    {
        WindowFixture first(QStringLiteral("127.0.0.1"), dataDir);
        const QFileInfo client(clientPath);
        QVERIFY(client.isFile());
        QVERIFY(client.permissions() & QFileDevice::ExeOwner);
        extractedAt = client.lastModified();
        QTRY_VERIFY(IsFifo(kRequestFifo));
        QCOMPARE(ChildrenRunning(QStringLiteral("vhui64.exe")).size(), 1);
    }
    QTRY_VERIFY(!IsFifo(kRequestFifo));

    QElapsedTimer started;
    started.start();
    WindowFixture second(QStringLiteral("127.0.0.1"), dataDir);
    // The client is on disk already: not copied again, and no wait for a fresh copy.
    QVERIFY2(started.elapsed() < 1900, qPrintable(QString::number(started.elapsed())));
    QCOMPARE(QFileInfo(clientPath).lastModified(), extractedAt);
    QTRY_VERIFY(IsFifo(kRequestFifo));
    const QList<qint64> clients = ChildrenRunning(QStringLiteral("vhui64.exe"));
    QCOMPARE(clients.size(), 1);

    QVERIFY(Command("MANUAL HUB ADD,127.0.0.5").size() > 0);
    QVERIFY(Command("MANUAL HUB LIST").contains(QLatin1String("127.0.0.5:7575")));
    {
        LogRecorder log;
        ModalBoxCloser closer;
        second.Window().close();
        QCOMPARE(log.Count(QStringLiteral("FdControl::DisConnectAllVhui,")), 1);
        QCOMPARE(closer.Texts(), QStringList());
    }
    QVERIFY(!Command("MANUAL HUB LIST").contains(QLatin1String("127.0.0.5")));

    second.DestroyWindow();
    QVERIFY(!IsFifo(kRequestFifo));
    QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(clients.first())));
}

// A logout's or a terminal's signal reaches the USB client too, so the program that ends may
// find the client's channel gone. Its failure to drop every hub is then only logged: a box
// would wait for a user who is not there, and the program would never end.
void TestUsbClientLife::endingWithTheChannelGoneOpensNoBox()
{
    QTemporaryDir root;
    WindowFixture fixture(QStringLiteral("127.0.0.1"), root.filePath(QStringLiteral("data")));
    QTRY_VERIFY(IsFifo(kRequestFifo));
    // Long enough for the window to see its client serve.
    QTest::qWait(1000);
    QCOMPARE(::unlink(kRequestFifo), 0);
    LogRecorder log;
    ModalBoxCloser closer;
    fixture.Window().close();
    QCOMPARE(log.Count(QStringLiteral("FdControl::DisConnectAllVhui,")), 1);
    QCOMPARE(closer.Texts(), QStringList());
}

QTEST_MAIN(TestUsbClientLife)
#include "tst_UsbClientLife.moc"
