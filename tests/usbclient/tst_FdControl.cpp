// FdControl against a scripted client on real FIFOs: the exact commands it sends for a
// given reply, the reply decoding, and how it ends with a missing or hung client.

#include "FakeClient.h"
#include "dialogs/notices/Notices.h"
#include "tests/support/LogRecorder.h"
#include "usbclient/FdControl.h"
#include "usbclient/FifoPipeTransport_posix.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Bytes = QList<QByteArray>;
// Test columns are stored as QVariant, so addColumn<Bytes>() and QFETCH need this list type known
// to the meta type system.
Q_DECLARE_METATYPE(Bytes)

namespace {

// Short on purpose: the tests with a client that never replies really wait this long. It is handed
// to the shared channel and to the transports opened by single tests.
constexpr int kReplyTimeoutMs = 400;

DeviceInfo Server(const QString &ip, const QString &device)
{
    DeviceInfo info;
    info.ip = ip;
    info.device = device;
    return info;
}

} // namespace

// Every test gets its own directory, and init() only names the FIFO paths in it. A test that wants
// a client calls Serve() with the replies in order, drives the channel, then compares the exact
// commands that client read. A test that skips Serve() runs against a missing client. The boxes
// end in `warnings` instead of on a screen.
class FdControlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void attach_data();
    void attach();
    void detachCommands_data();
    void detachCommands();
    void replyDecoding_data();
    void replyDecoding();
    void commandIsLatin1WithQuestionMarks();

    void missingClientWarnsOnce_data();
    void missingClientWarnsOnce();
    void hungClientEndsWithinBoundAndWarnsOnce();
    void noAttachTriedWhileWarningOpen();
    void lockFreeWhileWarningOpen();

private:
    // The caller must hold the returned client for the whole exchange, since destroying it takes
    // the reader of the request FIFO away.
    std::unique_ptr<FakeClient> Serve(const Bytes &replies);

    std::unique_ptr<QTemporaryDir> dir;
    QString requestPath;
    QString responsePath;
    std::unique_ptr<FdControl> channel;
    QStringList warnings;
    // Run by the answerer while the failing channel call is still waiting for its box, so a test
    // can call the channel again from inside that wait.
    std::function<void()> whileWarningOpen;
};

void FdControlTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    requestPath = dir->filePath(QStringLiteral("vhclient"));
    responsePath = dir->filePath(QStringLiteral("vhclient_response"));
    // Built before any FIFO exists. That works because the paths are opened per operation, after
    // Serve() has had its turn.
    channel = std::make_unique<FdControl>(std::make_shared<FifoPipeTransport>(
        requestPath.toStdString(), responsePath.toStdString(), kReplyTimeoutMs));
    warnings.clear();
    // A hook left by an earlier test holds references to that test's dead local variables, so it
    // must not survive into this one.
    whileWarningOpen = nullptr;
    // Title and text are joined with "|" so that one string compare checks both, as in
    // "Warning|initialization failed(1)".
    Notices::SetAnswerer([this](const Notices::Shown &shown) {
        warnings << shown.title + QLatin1Char('|') + shown.text;
        if (whileWarningOpen)
            whileWarningOpen();
        return QMessageBox::Ok;
    });
}

void FdControlTest::cleanup()
{
    // The answerer captures this object, so it is taken out before the members it writes to can go
    // away.
    Notices::SetAnswerer({});
    channel.reset();
    dir.reset();
}

std::unique_ptr<FakeClient> FdControlTest::Serve(const Bytes &replies)
{
    return std::make_unique<FakeClient>(requestPath, responsePath, replies);
}

// Replies are used up one per command, in order. Some rows script more replies than they expect
// commands: a command sent by mistake is then answered and shows up in the list, rather than
// ending in a timeout.
void FdControlTest::attach_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("device");
    QTest::addColumn<Bytes>("replies");
    QTest::addColumn<Bytes>("expectedCommands");
    QTest::addColumn<bool>("expectedResult");

    // The first line is the hub entry, name and address with port. The indented line is a device,
    // whose address "ps1.1" stands in the last parentheses.
    const QByteArray oneDevice = "ps1 (192.168.1.20:7575)\n   --> Laser (ps1.1)\n";
    QTest::newRow("already a hub: no add")
        << "192.168.1.20" << "ps1" << Bytes {"192.168.1.20:7575\n", oneDevice, "OK"}
        << Bytes {"MANUAL HUB LIST\n", "LIST\n", "auto use device,ps1.1\n"} << true;
    QTest::newRow("hub test is a substring test")
        << "10.0.0.5" << "ps1" << Bytes {"110.0.0.5:7575\n", "ps1 (110.0.0.5:7575)\n   --> Laser (ps1.1)\n", "OK"}
        << Bytes {"MANUAL HUB LIST\n", "LIST\n", "auto use device,ps1.1\n"} << true;
    // The address is in the reply but no colon follows it, so the add still goes out and a fourth
    // reply is needed.
    QTest::newRow("address without colon is not a hub")
        << "192.168.1.20" << "ps1" << Bytes {"192.168.1.20\n", "OK", oneDevice, "OK"}
        << Bytes {"MANUAL HUB LIST\n", "MANUAL HUB ADD,192.168.1.20\n", "LIST\n", "auto use device,ps1.1\n"} << true;
    QTest::newRow("not yet a hub: added")
        << "192.168.1.20" << "ps1" << Bytes {"\n", "OK", oneDevice, "OK"}
        << Bytes {"MANUAL HUB LIST\n", "MANUAL HUB ADD,192.168.1.20\n", "LIST\n", "auto use device,ps1.1\n"} << true;
    QTest::newRow("two devices, hub entry skipped")
        << "192.168.1.20" << "ps1"
        << Bytes {"192.168.1.20:7575\n", "ps1 (192.168.1.20:7575)\n   --> Laser (ps1.1)\n   --> Scan (ps1.2)\n", "OK", "OK"}
        << Bytes {"MANUAL HUB LIST\n", "LIST\n", "auto use device,ps1.1\n", "auto use device,ps1.2\n"} << true;
    QTest::newRow("name not listed")
        << "192.168.1.20" << "ps1" << Bytes {"192.168.1.20:7575\n", "other (192.168.1.30:7575)\n"}
        << Bytes {"MANUAL HUB LIST\n", "LIST\n"} << false;
    QTest::newRow("hub only, no device")
        << "192.168.1.20" << "ps1" << Bytes {"192.168.1.20:7575\n", "ps1 (192.168.1.20:7575)\n"}
        << Bytes {"MANUAL HUB LIST\n", "LIST\n"} << false;
    QTest::newRow("no closing parenthesis after a device")
        << "192.168.1.20" << "ps1" << Bytes {"192.168.1.20:7575\n", "ps1 (192.168.1.20:7575)\n   --> Laser (ps1.1"}
        << Bytes {"MANUAL HUB LIST\n", "LIST\n"} << false;
    // "(ps1.1)" is complete and its command goes out before the unclosed "(ps1.2" is reached. The
    // result is still false, so false does not mean that nothing was sent.
    QTest::newRow("missing parenthesis after commands were sent")
        << "192.168.1.20" << "ps1" << Bytes {"192.168.1.20:7575\n", "(ps1.1) (ps1.2", "OK"}
        << Bytes {"MANUAL HUB LIST\n", "LIST\n", "auto use device,ps1.1\n"} << false;
    // With an empty name, "(.1)" would fit the pattern of parenthesis, name, dot, number. The
    // spare replies would let such a use command through to the comparison.
    QTest::newRow("empty name names no device")
        << "192.168.1.20" << "" << Bytes {"192.168.1.20:7575\n", "(a)(.1)b)", "OK", "OK", "OK", "OK"}
        << Bytes {"MANUAL HUB LIST\n", "LIST\n"} << false;
    // Elsewhere than "(<name>.<number>)" the name is no device address.
    const QByteArray dashHub = "- (192.168.1.20:7575)\n   --> Laser (-.1)\n   --> Scan - A4 (-.2)\n";
    QTest::newRow("name \"-\": the arrows are no addresses")
        << "192.168.1.20" << "-" << Bytes {"192.168.1.20:7575\n", dashHub, "OK", "OK"}
        << Bytes {"MANUAL HUB LIST\n", "LIST\n", "auto use device,-.1\n", "auto use device,-.2\n"} << true;
    // "(ps1 edition)" starts like an address, but a space follows the name where the dot must be,
    // so only "(ps1.1)" is used.
    QTest::newRow("name inside a product text")
        << "192.168.1.20" << "ps1"
        << Bytes {"192.168.1.20:7575\n", "ps1 (192.168.1.20:7575)\n   --> ps1 Laser (ps1 edition) (ps1.1)\n", "OK"}
        << Bytes {"MANUAL HUB LIST\n", "LIST\n", "auto use device,ps1.1\n"} << true;
    // For "ps", the entry "(ps1.1)" fails because "1" follows the name instead of a dot, and
    // "(ps.1x)" fails because the number is not followed directly by the closing parenthesis.
    QTest::newRow("another hub whose name begins with this one")
        << "192.168.1.20" << "ps"
        << Bytes {"192.168.1.20:7575\n", "ps1 (192.168.1.30:7575)\n   --> Laser (ps1.1)\n   --> Label (ps.1x)\n"}
        << Bytes {"MANUAL HUB LIST\n", "LIST\n"} << false;
    // Empty replies are not a timeout: the attach goes on to LIST and ends without a box. A script
    // without entries, as in the hung client test, is the other case.
    QTest::newRow("silent client: empty replies")
        << "192.168.1.20" << "ps1" << Bytes {"", "", ""}
        << Bytes {"MANUAL HUB LIST\n", "MANUAL HUB ADD,192.168.1.20\n", "LIST\n"} << false;
}

void FdControlTest::attach()
{
    QFETCH(QString, ip);
    QFETCH(QString, device);
    QFETCH(Bytes, replies);
    QFETCH(Bytes, expectedCommands);
    QFETCH(bool, expectedResult);

    auto client = Serve(replies);
    QVERIFY(client->IsServing());
    QCOMPARE(channel->ConnectVhui(Server(ip, device)), expectedResult);
    QCOMPARE(client->Commands(), expectedCommands);
    // Finding no device is a quiet false. The box is kept for a channel that fails, so even the
    // rows expecting false must leave this empty.
    QVERIFY(warnings.isEmpty());
}

void FdControlTest::detachCommands_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("one server") << false << QByteArray("MANUAL HUB REMOVE,192.168.1.20\n");
    QTest::newRow("every server") << true << QByteArray("MANUAL HUB REMOVE ALL\n");
}

// Detaching everything gives no result to check here, so the command read by the client and the
// absence of a box are the evidence. The device name "ps1" plays no part in the command for one
// server.
void FdControlTest::detachCommands()
{
    QFETCH(bool, all);
    QFETCH(QByteArray, expected);

    auto client = Serve({"OK"});
    if (all)
        channel->DisConnectAllVhui();
    else
        QVERIFY(channel->DisConnectVhui(Server(QStringLiteral("192.168.1.20"), QStringLiteral("ps1"))));
    QCOMPARE(client->Commands(), Bytes {expected});
    QVERIFY(warnings.isEmpty());
}

void FdControlTest::replyDecoding_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("expected");

    const QByteArray full(PipeTransport::kReplyCapacity, 'x');
    QTest::newRow("exactly 1024 bytes, no zero") << full << QString::fromLatin1(full);
    QTest::newRow("longer reply: the first 1024 bytes") << full + "tail" << QString::fromLatin1(full);
    // The length is given because a plain literal would already end at the zero byte, and "CD"
    // would never be sent.
    QTest::newRow("up to the first zero byte") << QByteArray("AB\0CD", 5) << QStringLiteral("AB");
    QTest::newRow("latin-1 bytes") << QByteArray("caf\xe9") << QStringLiteral("caf\u00e9");
    QTest::newRow("nothing sent: reply unchanged") << QByteArray() << QStringLiteral("before");
}

void FdControlTest::replyDecoding()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, expected);

    // The second reply is there to show leftovers: after 1024 bytes plus "tail", the next exchange
    // must give "second" and not begin with "tail".
    auto client = Serve({reply, "second"});
    // SendDataToFd() works on a descriptor that is already open, so the test opens one itself on
    // the same paths and has to close it.
    FifoPipeTransport transport(requestPath.toStdString(), responsePath.toStdString(), kReplyTimeoutMs);
    const int fd = transport.Open();
    QVERIFY(fd >= 0);
    // A value no reply contains, which tells an untouched string from one that was emptied. In the
    // row without reply bytes the call still returns true and this text stays.
    QString received = QStringLiteral("before");
    QVERIFY(channel->SendDataToFd(fd, QStringLiteral("LIST"), received));
    QCOMPARE(received, expected);
    // Whatever did not fit never leaks into the next reply.
    QVERIFY(channel->SendDataToFd(fd, QStringLiteral("LIST"), received));
    QCOMPARE(received, QStringLiteral("second"));
    transport.Close(fd);
}

void FdControlTest::commandIsLatin1WithQuestionMarks()
{
    auto client = Serve({"OK"});
    FifoPipeTransport transport(requestPath.toStdString(), responsePath.toStdString(), kReplyTimeoutMs);
    const int fd = transport.Open();
    QVERIFY(fd >= 0);
    QString received;
    // U+00FC fits into one Latin-1 byte, 0xfc. The two Chinese characters do not, and each becomes
    // one question mark. The line end is added by the channel.
    QVERIFY(channel->SendDataToFd(fd, QStringLiteral("auto use device,Dr\u00fccker\u6253\u5370.1"), received));
    transport.Close(fd);
    // The literal is split after \xfc because "c" is a hex digit too and would be read as part of
    // the escape.
    QCOMPARE(client->Commands(), Bytes {"auto use device,Dr\xfc" "cker??.1\n"});
}

// The operation number picks the call to make and is also the number expected in the box text.
void FdControlTest::missingClientWarnsOnce_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("expected");
    QTest::newRow("attach") << 1 << "Warning|initialization failed(1)";
    QTest::newRow("detach") << 2 << "Warning|initialization failed(2)";
    QTest::newRow("detach all") << 4 << "Warning|initialization failed(4)";
}

// Serve() is not called, so there is no request FIFO to open and each operation must report that
// with exactly one box.
void FdControlTest::missingClientWarnsOnce()
{
    QFETCH(int, operation);
    QFETCH(QString, expected);

    const DeviceInfo server = Server(QStringLiteral("192.168.1.20"), QStringLiteral("ps1"));
    if (operation == 1)
        QVERIFY(!channel->ConnectVhui(server));
    else if (operation == 2)
        QVERIFY(!channel->DisConnectVhui(server));
    else
        channel->DisConnectAllVhui();
    QCOMPARE(warnings, QStringList {expected});
}

void FdControlTest::hungClientEndsWithinBoundAndWarnsOnce()
{
    // Must exist before the attach, or the timeout line checked at the end would be missed.
    LogRecorder log;
    // No replies at all: the client reads commands and stays silent. The limit below comes to 2 *
    // 400 + 1000 = 1800 ms.
    auto client = Serve({});
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!channel->ConnectVhui(Server(QStringLiteral("192.168.1.20"), QStringLiteral("ps1"))));
    // One reply bound, not one per command (and never an endless wait).
    QVERIFY2(clock.elapsed() < 2 * kReplyTimeoutMs + 1000, qPrintable(QString::number(clock.elapsed())));
    // The attach gives up after the first unanswered command. Going on would cost another reply
    // bound for each further one.
    QCOMPARE(client->Commands(), Bytes {"MANUAL HUB LIST\n"});
    QCOMPARE(warnings, QStringList {QStringLiteral("Warning|initialization failed(1)")});
    QVERIFY(log.AnyLineContains(QStringLiteral("no reply within the bound to: MANUAL HUB LIST")));
}

void FdControlTest::noAttachTriedWhileWarningOpen()
{
    auto client = Serve({});
    const DeviceInfo server = Server(QStringLiteral("192.168.1.20"), QStringLiteral("ps1"));
    // Starts as true so that the test also fails when the hook never ran.
    bool nestedResult = true;
    // What a timer tick does while the modal box runs its own event loop.
    whileWarningOpen = [&] { nestedResult = channel->ConnectVhui(server); };
    QVERIFY(!channel->ConnectVhui(server));
    QVERIFY(!nestedResult);
    QCOMPARE(warnings.size(), 1);
    // The nested attach is turned away before it writes anything, so the client has read the outer
    // command only.
    QCOMPARE(client->Commands().size(), 1);

    // Once the box is closed, attaching is tried again.
    whileWarningOpen = nullptr;
    // With the hook gone, this attach reaches the client again and fails by its own timeout,
    // giving the second box and the second command.
    QVERIFY(!channel->ConnectVhui(server));
    QCOMPARE(warnings.size(), 2);
    QCOMPARE(client->Commands().size(), 2);
}

void FdControlTest::lockFreeWhileWarningOpen()
{
    // No client at all. A detach from inside the box takes the channel lock: were the
    // failed attach still holding it, this would never return.
    bool nestedResult = true;
    // Unlike an attach, a detach is not turned away while the box is open. It goes on to the
    // channel and fails there for want of a client.
    whileWarningOpen = [&] {
        nestedResult = channel->DisConnectVhui(Server(QStringLiteral("192.168.1.20"), QStringLiteral("ps1")));
    };
    QVERIFY(!channel->ConnectVhui(Server(QStringLiteral("192.168.1.20"), QStringLiteral("ps1"))));
    QVERIFY(!nestedResult);
    // The detach's own failure opens no second box.
    QCOMPARE(warnings, QStringList {QStringLiteral("Warning|initialization failed(1)")});
}

QTEST_GUILESS_MAIN(FdControlTest)
#include "tst_FdControl.moc"
