// Our USB client process end to end: its FIFOs, FdControl driving it, and the hubs it
// talks to on loopback.

#include "TestHub.h"
#include "usbclient/FdControl.h"
#include "usbclient/FifoPipeTransport_posix.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <sys/stat.h>

namespace {

constexpr int kStartMs = 5000;
constexpr int kEndMs = 5000;

DeviceInfo Server(const QString &ip, const QString &device)
{
    DeviceInfo info;
    info.ip = ip;
    info.device = device;
    return info;
}

bool IsFifoWithMode(const QString &path, mode_t mode)
{
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode)
        && (info.st_mode & 0777) == mode;
}

// One run of the client with its FIFOs in `dir`; stderr goes to a file there.
class ClientRun
{
public:
    ClientRun(const QTemporaryDir &dir, quint16 hubPort)
        : request(dir.filePath(QStringLiteral("vhclient")))
        , response(dir.filePath(QStringLiteral("vhclient_response")))
        , logPath(dir.filePath(QStringLiteral("client-%1.log").arg(++runs)))
        , hubPort(hubPort)
    {
        process.setStandardErrorFile(logPath);
    }

    ~ClientRun()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(kEndMs))
                process.kill();
            process.waitForFinished(kEndMs);
        }
    }

    // Starts the client and waits until it serves its request FIFO.
    bool Start()
    {
        process.start(QStringLiteral(ZARN_USB_CLIENT),
                      {QStringLiteral("-g"), QStringLiteral("--request"), request, QStringLiteral("--response"), response,
                       QStringLiteral("--hub-port"), QString::number(hubPort)});
        if (!process.waitForStarted(kStartMs))
            return false;
        QDeadlineTimer deadline(kStartMs);
        while (!deadline.hasExpired() && !Log().contains("serving")) {
            if (process.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(20);
        }
        return Log().contains("serving");
    }

    std::shared_ptr<FifoPipeTransport> Transport(int timeoutMs = 3000) const
    {
        return std::make_shared<FifoPipeTransport>(request.toStdString(), response.toStdString(), timeoutMs);
    }

    QByteArray Log() const
    {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QProcess process;
    const QString request;
    const QString response;

private:
    static inline int runs = 0;
    const QString logPath;
    const quint16 hubPort;
};

} // namespace

class UsbClientTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void fifosMadeAndRemovedOnSignal_data();
    void fifosMadeAndRemovedOnSignal();
    void endsWhenItsProgramIsGone();
    void staleFifosReplaced();
    void foreignFileRefused();
    void secondClientRefused();

    void attachUsesEveryDeviceOfTheHub();
    void detachAndDetachAllDropHubConnections();
    void hubThatDoesNotAnswerIsListedWithoutDevices_data();
    void hubThatDoesNotAnswerIsListedWithoutDevices();
    void longListFitsOneReply();

private:
    QString Exchange(FdControl &channel, PipeTransport &transport, const QString &command);

    std::unique_ptr<QTemporaryDir> dir;
    QStringList warnings;
};

void UsbClientTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    warnings.clear();
}

QString UsbClientTest::Exchange(FdControl &channel, PipeTransport &transport, const QString &command)
{
    const int fd = transport.Open();
    if (fd < 0)
        return QStringLiteral("<no channel>");
    QString reply = QStringLiteral("<no reply>");
    if (!channel.SendDataToFd(fd, command, reply))
        reply = QStringLiteral("<timed out>");
    transport.Close(fd);
    return reply;
}

void UsbClientTest::fifosMadeAndRemovedOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void UsbClientTest::fifosMadeAndRemovedOnSignal()
{
    QFETCH(int, signalNumber);
    ClientRun client(*dir, 7575);
    QVERIFY(client.Start());
    QVERIFY(IsFifoWithMode(client.request, 0600));
    QVERIFY(IsFifoWithMode(client.response, 0600));

    QCOMPARE(::kill(static_cast<pid_t>(client.process.processId()), signalNumber), 0);
    QVERIFY(client.process.waitForFinished(kEndMs));
    QCOMPARE(client.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.process.exitCode(), 0);
    QVERIFY(!QFile::exists(client.request));
    QVERIFY(!QFile::exists(client.response));
}

// The program keeps the client's standard input open; when the program dies (even by
// SIGKILL, without stopping the client) that input ends and the client cleans up.
void UsbClientTest::endsWhenItsProgramIsGone()
{
    ClientRun client(*dir, 7575);
    QVERIFY(client.Start());
    client.process.closeWriteChannel();
    QVERIFY(client.process.waitForFinished(kEndMs));
    QCOMPARE(client.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.process.exitCode(), 0);
    QVERIFY(!QFile::exists(client.request));
    QVERIFY(!QFile::exists(client.response));
}

void UsbClientTest::staleFifosReplaced()
{
    ClientRun client(*dir, 7575);
    // Left by a client that was killed: nobody reads them.
    QCOMPARE(mkfifo(QFile::encodeName(client.request).constData(), 0644), 0);
    QCOMPARE(mkfifo(QFile::encodeName(client.response).constData(), 0644), 0);
    QVERIFY(client.Start());
    QVERIFY(IsFifoWithMode(client.request, 0600));

    FdControl channel(client.Transport());
    channel.SetWarningPresenter([this](const QString &, const QString &text) { warnings << text; });
    channel.DisConnectAllVhui();
    QVERIFY(warnings.isEmpty());
}

void UsbClientTest::foreignFileRefused()
{
    ClientRun client(*dir, 7575);
    QFile file(client.request);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not ours");
    file.close();

    QVERIFY(!client.Start());
    QCOMPARE(client.process.state(), QProcess::NotRunning);
    QCOMPARE(client.process.exitCode(), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not ours"));
}

void UsbClientTest::secondClientRefused()
{
    ClientRun first(*dir, 7575);
    QVERIFY(first.Start());
    ClientRun second(*dir, 7575);
    QVERIFY(!second.Start());
    QCOMPARE(second.process.exitCode(), 1);

    FdControl channel(first.Transport());
    channel.SetWarningPresenter([this](const QString &, const QString &text) { warnings << text; });
    channel.DisConnectAllVhui();
    QVERIFY(warnings.isEmpty());
}

void UsbClientTest::attachUsesEveryDeviceOfTheHub()
{
    TestHub hub(QStringLiteral("testhub"), {{1, QStringLiteral("Laser Printer")}, {2, QStringLiteral("Photo Scanner")}},
                QHostAddress::LocalHost);
    QVERIFY(hub.IsListening());
    ClientRun client(*dir, hub.Port());
    QVERIFY(client.Start());
    FdControl channel(client.Transport());
    channel.SetWarningPresenter([this](const QString &, const QString &text) { warnings << text; });

    const DeviceInfo server = Server(QStringLiteral("127.0.0.1"), QStringLiteral("testhub"));
    QVERIFY(channel.ConnectVhui(server));
    QTRY_COMPARE(hub.Lines(), (QStringList {"HUB", "USE 1", "USE 2"}));
    QCOMPARE(hub.OpenConnections(), 1);

    // Already a hub now: attaching again adds nothing.
    QVERIFY(channel.ConnectVhui(server));
    QCOMPARE(client.Log().count("command: MANUAL HUB ADD,127.0.0.1"), 1);
    QCOMPARE(client.Log().count("command: MANUAL HUB LIST"), 2);
    QVERIFY(warnings.isEmpty());
}

void UsbClientTest::detachAndDetachAllDropHubConnections()
{
    TestHub first(QStringLiteral("first"), {{1, QStringLiteral("Laser")}}, QHostAddress(QStringLiteral("127.0.0.1")));
    QVERIFY(first.IsListening());
    TestHub second(QStringLiteral("second"), {{3, QStringLiteral("Label")}}, QHostAddress(QStringLiteral("127.0.0.2")),
                   first.Port());
    if (!second.IsListening())
        QSKIP("no second loopback address with the same port");
    ClientRun client(*dir, first.Port());
    QVERIFY(client.Start());
    FdControl channel(client.Transport());
    channel.SetWarningPresenter([this](const QString &, const QString &text) { warnings << text; });

    QVERIFY(channel.ConnectVhui(Server(QStringLiteral("127.0.0.1"), QStringLiteral("first"))));
    QVERIFY(channel.ConnectVhui(Server(QStringLiteral("127.0.0.2"), QStringLiteral("second"))));
    QTRY_VERIFY(first.Lines().contains(QStringLiteral("USE 1")));
    QTRY_VERIFY(second.Lines().contains(QStringLiteral("USE 3")));

    QVERIFY(channel.DisConnectVhui(Server(QStringLiteral("127.0.0.1"), QStringLiteral("first"))));
    QTRY_COMPARE(first.OpenConnections(), 0);
    QCOMPARE(second.OpenConnections(), 1);
    FifoPipeTransport transport(client.request.toStdString(), client.response.toStdString(), 3000);
    QCOMPARE(Exchange(channel, transport, QStringLiteral("MANUAL HUB LIST")),
             QStringLiteral("127.0.0.2:%1\n").arg(first.Port()));

    channel.DisConnectAllVhui();
    QTRY_COMPARE(second.OpenConnections(), 0);
    QCOMPARE(Exchange(channel, transport, QStringLiteral("MANUAL HUB LIST")).trimmed(), QString());
    QVERIFY(warnings.isEmpty());
}

void UsbClientTest::hubThatDoesNotAnswerIsListedWithoutDevices_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("accepts, never answers") << true;
    QTest::newRow("refuses the connection") << false;
}

void UsbClientTest::hubThatDoesNotAnswerIsListedWithoutDevices()
{
    QFETCH(bool, listening);
    // The system completes connections to a listening socket even while this thread,
    // blocked in the channel calls, never answers on it.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const quint16 port = silent.serverPort();
    if (!listening)
        silent.close();

    ClientRun client(*dir, port);
    QVERIFY(client.Start());
    FdControl channel(client.Transport());
    channel.SetWarningPresenter([this](const QString &, const QString &text) { warnings << text; });
    QVERIFY(!channel.ConnectVhui(Server(QStringLiteral("127.0.0.1"), QStringLiteral("testhub"))));
    QVERIFY(warnings.isEmpty());

    FifoPipeTransport transport(client.request.toStdString(), client.response.toStdString(), 3000);
    QCOMPARE(Exchange(channel, transport, QStringLiteral("LIST")),
             QStringLiteral("127.0.0.1 (127.0.0.1:%1)\n").arg(port));
    QCOMPARE(Exchange(channel, transport, QStringLiteral("MANUAL HUB LIST")),
             QStringLiteral("127.0.0.1:%1\n").arg(port));
}

void UsbClientTest::longListFitsOneReply()
{
    std::map<int, QString> devices;
    for (int number = 1; number <= 40; ++number)
        devices[number] = QStringLiteral("Multifunction Printer Model %1").arg(number, 4, 10, QLatin1Char('0'));
    TestHub hub(QStringLiteral("bighub"), devices, QHostAddress::LocalHost);
    QVERIFY(hub.IsListening());
    ClientRun client(*dir, hub.Port());
    QVERIFY(client.Start());
    FdControl channel(client.Transport());
    channel.SetWarningPresenter([this](const QString &, const QString &text) { warnings << text; });
    FifoPipeTransport transport(client.request.toStdString(), client.response.toStdString(), 3000);

    QCOMPARE(Exchange(channel, transport, QStringLiteral("MANUAL HUB ADD,127.0.0.1")), QStringLiteral("OK"));
    const QString list = Exchange(channel, transport, QStringLiteral("LIST"));
    QVERIFY(list.size() <= PipeTransport::kReplyCapacity);
    QVERIFY(list.size() > PipeTransport::kReplyCapacity - 64);
    QVERIFY(list.startsWith(QStringLiteral("bighub (127.0.0.1:%1)\n").arg(hub.Port())));
    // Cut after a whole line: every device shown can be used.
    QVERIFY(list.endsWith(QLatin1String(")\n")));

    QVERIFY(channel.ConnectVhui(Server(QStringLiteral("127.0.0.1"), QStringLiteral("bighub"))));
    const int shown = list.count(QStringLiteral("-->"));
    QTRY_COMPARE(hub.Lines().filter(QRegularExpression(QStringLiteral("^USE \\d+$"))).size(), shown);
    QVERIFY(warnings.isEmpty());
}

QTEST_GUILESS_MAIN(UsbClientTest)
#include "tst_UsbClient.moc"
