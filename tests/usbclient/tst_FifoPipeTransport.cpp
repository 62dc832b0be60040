// The POSIX channel refuses what is not a FIFO of this user, fails at once without a
// reader, and survives a client that goes away mid-command.

#include "FakeClient.h"
#include "dialogs/notices/Notices.h"
#include "tests/support/LogRecorder.h"
#include "usbclient/FdControl.h"
#include "usbclient/FifoPipeTransport_posix.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Checks which paths the POSIX transport agrees to open and what happens when the reader
// disappears afterwards. Each test gets a fresh directory with two path names, puts something
// unsuitable at one of them, and expects Open() to return a negative value. Where a fake client
// serves, everything but the one tested property is in order, so the refusal can have no other
// cause, and its command list shows that nothing was sent. The response path is also tried through
// FdControl, to see that the refusal reaches the user.
class FifoPipeTransportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Done here and not at the end of a test, because a failed check returns early and would leave
    // an answerer holding references to dead local variables.
    void cleanup() { Notices::SetAnswerer({}); }

    void refusedRequestPaths_data();
    void refusedRequestPaths();
    void fifoOfAnotherUserRefused();
    void refusedResponsePaths_data();
    void refusedResponsePaths();
    void clientGoneBeforeWriteIsAFailedWrite();

private:
    // Tests that must not depend on the reply bound pass a long one, so that waiting for it would
    // be plain to see.
    FifoPipeTransport Transport(int timeoutMs = 400) const
    {
        return FifoPipeTransport(request.toStdString(), response.toStdString(), timeoutMs);
    }

    std::unique_ptr<QTemporaryDir> dir;
    QString request;
    QString response;
};

void FifoPipeTransportTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    request = dir->filePath(QStringLiteral("vhclient"));
    response = dir->filePath(QStringLiteral("vhclient_response"));
}

void FifoPipeTransportTest::refusedRequestPaths_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    // An ordinary blocking open for writing would wait here until a reader came, so this row would
    // hang instead of failing.
    QTest::newRow("fifo without reader") << "fifo";
    QTest::newRow("regular file") << "file";
    QTest::newRow("symbolic link to a served fifo") << "link";
}

void FifoPipeTransportTest::refusedRequestPaths()
{
    QFETCH(QString, kind);
    // Declared outside the branches so that the client still reads the link's target when Open()
    // is tried. Otherwise the link row could fail just for want of a reader.
    std::unique_ptr<FakeClient> served;
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(request).constData(), 0600), 0);
    } else if (kind == QLatin1String("file")) {
        QFile file(request);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Known content, read back after the refusal, shows that the open attempt neither emptied
        // nor overwrote a file that happened to be there.
        file.write("keep");
    } else if (kind == QLatin1String("link")) {
        const QString target = dir->filePath(QStringLiteral("real"));
        served = std::make_unique<FakeClient>(target, dir->filePath(QStringLiteral("real_response")), QList<QByteArray> {});
        QVERIFY(served->IsServing());
        QVERIFY(QFile::link(target, request));
    }

    FifoPipeTransport transport = Transport();
    QVERIFY(transport.Open() < 0);
    if (kind == QLatin1String("file")) {
        QFile file(request);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep"));
    }
}

void FifoPipeTransportTest::fifoOfAnotherUserRefused()
{
    // Giving a file to another user takes root rights, so for other users the test is skipped and
    // not failed.
    if (geteuid() != 0)
        QSKIP("needs root to give a FIFO to another user");
    // The FIFO has a live reader before its owner is changed, which leaves the owner as the only
    // ground for refusal.
    FakeClient served(request, response, {"OK"});
    QVERIFY(served.IsServing());
    QCOMPARE(chown(QFile::encodeName(request).constData(), 65534, 65534), 0);
    FifoPipeTransport transport = Transport();
    QVERIFY(transport.Open() < 0);
    QVERIFY(served.Commands().isEmpty());
}

void FifoPipeTransportTest::refusedResponsePaths_data()
{
    QTest::addColumn<QString>("kind");
    // The text the log must give after the refused path, so each row also proves that it was
    // refused for its own reason.
    QTest::addColumn<QString>("reason");
    QTest::newRow("regular file") << "file" << "not a FIFO";
    QTest::newRow("missing") << "missing" << "missing";
    QTest::newRow("symbolic link to a fifo of this user") << "link" << "a symbolic link, not a FIFO";
    QTest::newRow("fifo of another user") << "foreign" << "a FIFO of another user";
}

// A reply could come from anyone: the channel is refused before any command goes out, and
// the log says which path and why.
void FifoPipeTransportTest::refusedResponsePaths()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    if (kind == QLatin1String("foreign") && geteuid() != 0)
        QSKIP("needs root to give a FIFO to another user");
    // The client replies on a path of its own, so `response` is free for the unsuitable object. In
    // the link row it points to this real FIFO of the same user and must be refused all the same.
    const QString served = dir->filePath(QStringLiteral("served_response"));
    // The request side is fully served, so a command sent despite the refusal would be read and
    // recorded.
    FakeClient client(request, served, {"OK", "OK", "OK"});
    QVERIFY(client.IsServing());
    if (kind == QLatin1String("file")) {
        QFile file(response);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(served, response));
    } else if (kind == QLatin1String("foreign")) {
        QCOMPARE(mkfifo(QFile::encodeName(response).constData(), 0600), 0);
        QCOMPARE(chown(QFile::encodeName(response).constData(), 65534, 65534), 0);
    }

    // A long bound: the refusal must not wait for it.
    FifoPipeTransport transport = Transport(60000);
    LogRecorder log;
    QVERIFY(transport.Open() < 0);
    QVERIFY2(log.AnyLineContains(QStringLiteral("channel refused %1: %2").arg(response, reason)),
             qPrintable(log.Lines().join(QLatin1Char('\n'))));

    QStringList warnings;
    // The same paths once more through the class the program uses: each of the three operations
    // must fail with its own number, 1, 2 and 4.
    FdControl channel(std::make_shared<FifoPipeTransport>(request.toStdString(), response.toStdString(), 60000));
    Notices::SetAnswerer([&](const Notices::Shown &shown) {
        warnings << shown.text;
        return QMessageBox::Ok;
    });
    DeviceInfo server;
    server.ip = QStringLiteral("127.0.0.2");
    server.device = QStringLiteral("hub");
    QVERIFY(!channel.ConnectVhui(server));
    QVERIFY(!channel.DisConnectVhui(server));
    channel.DisConnectAllVhui();
    QCOMPARE(warnings,
             (QStringList{QStringLiteral("initialization failed(1)"), QStringLiteral("initialization failed(2)"),
                          QStringLiteral("initialization failed(4)")}));
    QVERIFY(client.Commands().isEmpty());
}

void FifoPipeTransportTest::clientGoneBeforeWriteIsAFailedWrite()
{
    auto served = std::make_unique<FakeClient>(request, response, QList<QByteArray> {"OK"});
    QVERIFY(served->IsServing());
    // With this bound, a Read() that waited for a reply from the vanished client would take a
    // minute.
    FifoPipeTransport transport = Transport(60000);
    const int fd = transport.Open();
    QVERIFY(fd >= 0);
    // Takes away the only reader while the descriptor stays open, so the next write meets a broken
    // pipe.
    served.reset();

    // Without care the write would raise SIGPIPE and end this process.
    QVERIFY(transport.Write(fd, "LIST") < 0);
    char buffer[PipeTransport::kReplyCapacity];
    QCOMPARE(transport.Read(fd, buffer, sizeof buffer), -1);
    // The failed write and read leave the descriptor with the caller, who still has to close it.
    transport.Close(fd);
}

QTEST_GUILESS_MAIN(FifoPipeTransportTest)
#include "tst_FifoPipeTransport.moc"
