// Our USB client process end to end: its FIFOs, FdControl driving it, and the hubs it
// talks to on loopback.

#include "TestHub.h"
#include "dialogs/notices/Notices.h"
#include "tests/support/ProcessMemory.h"
#include "tests/tools/EmulatorProcess.h"
#include "usbclient/FdControl.h"
#include "usbclient/FifoPipeTransport_posix.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Bytes = QList<QByteArray>;
Q_DECLARE_METATYPE(Bytes)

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

// The emulator's print server whose hub goes away and comes back in the tests below.
const QString kBackIp = QStringLiteral("127.0.0.2");
const QString kBackName = QStringLiteral("PS-Back");

// Who uses the emulator server's device at its hub ("-" for nobody).
QString HubUser(EmulatorProcess &emulator)
{
    const QString state = emulator.Control(QStringLiteral("state ") + kBackIp);
    for (const QString &word : state.split(QLatin1Char(' ')))
        if (word.startsWith(QLatin1String("hub=")))
            return word.mid(4);
    return QStringLiteral("<no state: %1>").arg(state);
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
    ClientRun(const QTemporaryDir &dir, quint16 iHubPort)
        : request(dir.filePath(QStringLiteral("vhclient")))
        , response(dir.filePath(QStringLiteral("vhclient_response")))
        , logPath(dir.filePath(QStringLiteral("client-%1.log").arg(++runs)))
        , hubPort(iHubPort)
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

    quint16 HubPort() const { return hubPort; }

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

private Q_SLOTS:
    void init();
    void cleanup();

    void fifosMadeAndRemovedOnSignal_data();
    void fifosMadeAndRemovedOnSignal();
    void endsWhenItsProgramIsGone();
    void commandsEndAtLineEndsAndZeroBytes_data();
    void commandsEndAtLineEndsAndZeroBytes();
    void staleFifosReplaced();
    void foreignFileRefused();
    void secondClientRefused();

    void attachUsesEveryDeviceOfTheHub();
    void detachAndDetachAllDropHubConnections();
    void hubThatDoesNotAnswerIsListedWithoutDevices_data();
    void hubThatDoesNotAnswerIsListedWithoutDevices();
    void longListFitsOneReply();
    void hundredsOfHubsEachAttachedAtTheFirstTry();
    void useTakenUpAgainWhenTheHubComesBack();
    void useTakenUpOnceAnotherUserLetsGo();
    void floodingHubKeepsTheClientBounded_data();
    void floodingHubKeepsTheClientBounded();
    void longProductTextHidesNoDevice();
    void longHubNameHidesNoOtherHub();
    void nameOfADashAttachesOnlyItsDevices();
    void deviceFloodKeepsTheClientBounded();
    void refusingHubTriedAgainWithGrowingPauses();

private:
    // Starts the emulator with kBackIp on free ports, and our client using its device.
    // False when a step failed (the reason is logged).
    bool StartUsingEmulatorHub();
    // One command to the client of StartUsingEmulatorHub() and its reply.
    QString BackClientCommand(const QString &command);
    QString Exchange(FdControl &channel, PipeTransport &transport, const QString &command);

    std::unique_ptr<QTemporaryDir> dir;
    QStringList warnings;
    std::unique_ptr<EmulatorProcess> emulator;
    std::unique_ptr<ClientRun> hubClient;
};

void UsbClientTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    warnings.clear();
    Notices::SetAnswerer([this](const Notices::Shown &shown) {
        warnings << shown.text;
        return QMessageBox::Ok;
    });
}

void UsbClientTest::cleanup()
{
    Notices::SetAnswerer({});
    hubClient.reset();
    emulator.reset();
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

void UsbClientTest::commandsEndAtLineEndsAndZeroBytes_data()
{
    QTest::addColumn<Bytes>("writes");
    QTest::addColumn<bool>("listed");
    const QByteArray add = "MANUAL HUB ADD,127.0.0.5";
    const QByteArray list = "MANUAL HUB LIST";
    QTest::newRow("each in a write of its own") << Bytes {add + '\n', list + '\n'} << true;
    QTest::newRow("two in one write") << Bytes {add + '\n' + list + '\n'} << true;
    QTest::newRow("ended by zero bytes") << Bytes {add + '\0' + list + '\0'} << true;
    QTest::newRow("cut across writes") << Bytes {"MANUAL HUB A", "DD,127.0.0.5\nMANUAL HU", "B LIST\n"} << true;
    QTest::newRow("blank lines, spaces and a carriage return around")
        << Bytes {"\n\n  " + add + "  \r\n\0\n", "\0 \n" + list + '\n'} << true;
    QTest::newRow("the last without its end yet") << Bytes {add + '\n', list} << false;
}

// The bytes of the request FIFO as any writer may send them: each command ends at "\n" or a
// zero byte, however the bytes are cut into writes; blanks around a command do not count.
// The replies, in order, tell which commands the client read.
void UsbClientTest::commandsEndAtLineEndsAndZeroBytes()
{
    QFETCH(Bytes, writes);
    QFETCH(bool, listed);
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    ClientRun client(*dir, port);
    QVERIFY(client.Start());

    // Kept open for every reply: they arrive one after another on it.
    const int replies = ::open(QFile::encodeName(client.response).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(replies >= 0);
    const int requests = ::open(QFile::encodeName(client.request).constData(), O_WRONLY | O_NONBLOCK);
    QVERIFY(requests >= 0);
    for (const QByteArray &bytes : writes) {
        QCOMPARE(::write(requests, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        // Read by the client before the next write comes.
        QTest::qWait(100);
    }
    const QByteArray expected = "OK" + (listed ? QStringLiteral("127.0.0.5:%1\n").arg(port).toLatin1() : QByteArray());
    QByteArray received;
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired() && received.size() < expected.size()) {
        char buffer[256];
        const ssize_t count = ::read(replies, buffer, sizeof buffer);
        if (count > 0)
            received.append(buffer, int(count));
        else
            QTest::qWait(20);
    }
    // Nothing more comes: no command was read twice or made of a part.
    QTest::qWait(300);
    char extra[256];
    const ssize_t more = ::read(replies, extra, sizeof extra);
    if (more > 0)
        received.append(extra, int(more));
    ::close(requests);
    ::close(replies);
    QCOMPARE(received, expected);
    QCOMPARE(client.Log().count("command:"), listed ? 2 : 1);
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

    const DeviceInfo server = Server(QStringLiteral("127.0.0.1"), QStringLiteral("testhub"));
    QVERIFY(channel.ConnectVhui(server));
    QTRY_COMPARE(hub.Lines(), (QStringList {QStringLiteral("HUB"), QStringLiteral("USE 1"), QStringLiteral("USE 2")}));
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

// More hubs than one reply can list: every server the program attaches is shown in the list
// that follows its "MANUAL HUB ADD", so each attach uses its own device at once.
void UsbClientTest::hundredsOfHubsEachAttachedAtTheFirstTry()
{
    constexpr int kHubs = 300;
    const quint32 first = QHostAddress(QStringLiteral("127.0.1.1")).toIPv4Address();
    QList<DeviceInfo> servers;
    QStringList config;
    for (int i = 0; i < kHubs; ++i) {
        // Names of equal length: none is the start of another, so a list entry names one hub.
        servers << Server(QHostAddress(first + quint32(i)).toString(), QStringLiteral("Hub-%1").arg(i, 3, 10, QLatin1Char('0')));
        config << QStringLiteral(R"({"Address": "%1", "HostName": "%2"})").arg(servers.last().ip, servers.last().device);
    }
    EmulatorPorts ports;
    ports.server = FreeUdpPort({QHostAddress(first)});
    ports.client = FreeUdpPort({QHostAddress(QHostAddress::LocalHost)});
    ports.hub = FreeTcpPort({QHostAddress(first)});
    emulator = std::make_unique<EmulatorProcess>();
    QCOMPARE(emulator->Start(QStringLiteral(R"({"Servers": [%1]})").arg(config.join(QLatin1Char(','))).toUtf8(), ports),
             QString());
    ClientRun client(*dir, ports.hub);
    QVERIFY(client.Start());
    FdControl channel(client.Transport());

    QStringList notAttached;
    for (const DeviceInfo &server : servers) {
        if (!channel.ConnectVhui(server))
            notAttached << server.ip;
    }
    QCOMPARE(notAttached, QStringList());
    QVERIFY(warnings.isEmpty());
    QCOMPARE(client.Log().count("command: auto use device,"), kHubs);
    for (const DeviceInfo &server : servers) {
        const QString state = emulator->Control(QStringLiteral("state ") + server.ip);
        QVERIFY2(state.contains(QLatin1String(" hub=127.0.0.1 ")), qPrintable(state));
    }
}

bool UsbClientTest::StartUsingEmulatorHub()
{
    const QHostAddress server(kBackIp);
    EmulatorPorts ports;
    ports.server = FreeUdpPort({server});
    ports.client = FreeUdpPort({QHostAddress(QHostAddress::LocalHost)});
    ports.hub = FreeTcpPort({server});
    emulator = std::make_unique<EmulatorProcess>();
    const QString error = emulator->Start(
        QStringLiteral(R"({"Servers": [{"Address": "%1", "HostName": "%2"}]})").arg(kBackIp, kBackName).toUtf8(), ports);
    if (!ports.hub || !error.isEmpty()) {
        qWarning("emulator not started: %s", qPrintable(error));
        return false;
    }
    hubClient = std::make_unique<ClientRun>(*dir, ports.hub);
    FdControl channel(hubClient->Transport());
    if (!hubClient->Start() || !channel.ConnectVhui(Server(kBackIp, kBackName))) {
        qWarning("client not started or not attached");
        return false;
    }
    return QTest::qWaitFor([this] { return HubUser(*emulator) == QLatin1String("127.0.0.1"); }, 5000);
}

QString UsbClientTest::BackClientCommand(const QString &command)
{
    FdControl channel(hubClient->Transport());
    FifoPipeTransport transport(hubClient->request.toStdString(), hubClient->response.toStdString(), 3000);
    return Exchange(channel, transport, command);
}

// A network blip or a restart of the server: the use the program asked for comes back with
// the hub, without a new command, and only removing the hub ends it for good.
void UsbClientTest::useTakenUpAgainWhenTheHubComesBack()
{
    QVERIFY(StartUsingEmulatorHub());

    QCOMPARE(emulator->Control(QStringLiteral("hub %1 down").arg(kBackIp)), QStringLiteral("OK"));
    QTRY_COMPARE(HubUser(*emulator), QStringLiteral("-"));
    const int attemptsBefore = hubClient->Log().count("connection:");
    QTest::qWait(3000);
    // Tried again while away, at a bounded pace (pauses of 1.5 s, then 3 s).
    const int attemptsAway = hubClient->Log().count("connection:") - attemptsBefore;
    QVERIFY2(attemptsAway >= 1 && attemptsAway <= 3, qPrintable(QString::number(attemptsAway)));

    QCOMPARE(emulator->Control(QStringLiteral("hub %1 up").arg(kBackIp)), QStringLiteral("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(HubUser(*emulator), QStringLiteral("127.0.0.1"), 4000);
    QVERIFY(BackClientCommand(QStringLiteral("LIST")).contains(kBackName + QStringLiteral(".1)")));
    FdControl channel(hubClient->Transport());

    // Removed while away: nothing is taken up any more when the hub is back.
    QCOMPARE(emulator->Control(QStringLiteral("hub %1 down").arg(kBackIp)), QStringLiteral("OK"));
    QVERIFY(channel.DisConnectVhui(Server(kBackIp, kBackName)));
    QCOMPARE(emulator->Control(QStringLiteral("hub %1 up").arg(kBackIp)), QStringLiteral("OK"));
    const int attemptsRemoved = hubClient->Log().count("connection:");
    QTest::qWait(3000);
    QCOMPARE(HubUser(*emulator), QStringLiteral("-"));
    QCOMPARE(hubClient->Log().count("connection:"), attemptsRemoved);
    QVERIFY(warnings.isEmpty());
}

// Back, but someone else took the device meanwhile ("BUSY"): the client goes on asking and
// gets it once it is free.
void UsbClientTest::useTakenUpOnceAnotherUserLetsGo()
{
    QVERIFY(StartUsingEmulatorHub());

    QCOMPARE(emulator->Control(QStringLiteral("hub %1 down").arg(kBackIp)), QStringLiteral("OK"));
    QCOMPARE(emulator->Control(QStringLiteral("hub %1 up").arg(kBackIp)), QStringLiteral("OK"));
    auto other = std::make_unique<QTcpSocket>();
    other->bind(QHostAddress(QStringLiteral("127.0.0.3")));
    other->connectToHost(QHostAddress(kBackIp), quint16(hubClient->HubPort()));
    QVERIFY(other->waitForConnected(3000));
    other->write("USE 1\n");
    QTRY_COMPARE(HubUser(*emulator), QStringLiteral("127.0.0.3"));
    QTRY_VERIFY_WITH_TIMEOUT(hubClient->Log().contains("hub 127.0.0.2 -> BUSY"), 4000);

    other.reset();
    QTRY_COMPARE_WITH_TIMEOUT(HubUser(*emulator), QStringLiteral("127.0.0.1"), 4000);
    QVERIFY(warnings.isEmpty());
}

void UsbClientTest::floodingHubKeepsTheClientBounded_data()
{
    QTest::addColumn<int>("lineBytes");
    QTest::addColumn<bool>("keepsTheUse");
    QTest::newRow("lines of 1000 bytes") << 1000 << true;
    // Not the hub protocol: the connection is dropped (and tried again, flooded again).
    QTest::newRow("lines of 100000 bytes") << 100000 << false;
}

// A hostile hub sends lines as fast as they are read, for seconds: the client's log grows by
// a few lines a second, its memory stays, and it goes on serving the program.
void UsbClientTest::floodingHubKeepsTheClientBounded()
{
    QFETCH(int, lineBytes);
    QFETCH(bool, keepsTheUse);
    QVERIFY(StartUsingEmulatorHub());

    const qint64 pid = hubClient->process.processId();
    const qint64 memoryBefore = ResidentKiB(pid);
    const int logBefore = hubClient->Log().size();
    QCOMPARE(emulator->Control(QStringLiteral("hub %1 flood %2").arg(kBackIp).arg(lineBytes)), QStringLiteral("OK"));
    constexpr int kFloodMs = 4000;
    QTest::qWait(kFloodMs);
    const qint64 memoryAfter = ResidentKiB(pid);
    const QByteArray log = hubClient->Log();
    const int logGrowth = log.size() - logBefore;
    QCOMPARE(emulator->Control(QStringLiteral("hub %1 calm").arg(kBackIp)), QStringLiteral("OK"));
    qInfo("flood of %d-byte lines for %d ms: client log +%d bytes, client memory %lld -> %lld KiB", lineBytes,
          kFloodMs, logGrowth, memoryBefore, memoryAfter);

    // At most ten lines a second of at most about 260 bytes each, and a count of the rest.
    QVERIFY2(logGrowth < (kFloodMs / 1000 + 1) * 2 * 10 * 300, qPrintable(QString::number(logGrowth)));
    QVERIFY(memoryBefore > 0);
    if (kResidentMemoryMeaningful)
        QVERIFY2(memoryAfter - memoryBefore < 4 * 1024, qPrintable(QString::number(memoryAfter - memoryBefore)));
    if (keepsTheUse) {
        QVERIFY(log.contains("lines not logged"));
        QVERIFY(log.contains("more bytes)"));
    } else {
        QVERIFY(log.contains("sends lines longer than 4096 bytes, dropped") || log.contains("sends no lines, dropped"));
    }

    // Still serving the program; the use is held (or, dropped, comes back once the hub is calm).
    QVERIFY(BackClientCommand(QStringLiteral("MANUAL HUB LIST")).contains(kBackIp));
    QTRY_COMPARE_WITH_TIMEOUT(HubUser(*emulator), QStringLiteral("127.0.0.1"), 4000);
    QVERIFY(warnings.isEmpty());
}

// The list must hold every device: a product text too long for one reply is cut, and the
// devices after it are listed and used too.
void UsbClientTest::longProductTextHidesNoDevice()
{
    TestHub hub(QStringLiteral("labelhub"),
                {{1, QString(2000, QLatin1Char('L'))}, {2, QStringLiteral("Photo Scanner")}, {3, QStringLiteral("Label")}},
                QHostAddress::LocalHost);
    QVERIFY(hub.IsListening());
    ClientRun client(*dir, hub.Port());
    QVERIFY(client.Start());
    FdControl channel(client.Transport());

    QVERIFY(channel.ConnectVhui(Server(QStringLiteral("127.0.0.1"), QStringLiteral("labelhub"))));
    QTRY_COMPARE(hub.Lines(), (QStringList {QStringLiteral("HUB"), QStringLiteral("USE 1"), QStringLiteral("USE 2"),
                                            QStringLiteral("USE 3")}));
    FifoPipeTransport transport(client.request.toStdString(), client.response.toStdString(), 3000);
    const QString list = Exchange(channel, transport, QStringLiteral("LIST"));
    QVERIFY2(list.contains(QStringLiteral("   --> %1... (labelhub.1)\n").arg(QString(61, QLatin1Char('L')))),
             qPrintable(list));
    QVERIFY(list.contains(QLatin1String("   --> Label (labelhub.3)\n")));
    QVERIFY(warnings.isEmpty());
}

// A hub whose name does not fit a reply is left out of the list, not the hubs after it.
void UsbClientTest::longHubNameHidesNoOtherHub()
{
    TestHub plain(QStringLiteral("plain"), {{1, QStringLiteral("Laser")}}, QHostAddress(QStringLiteral("127.0.0.1")));
    QVERIFY(plain.IsListening());
    TestHub longName(QString(1100, QLatin1Char('n')), {{1, QStringLiteral("Laser")}},
                     QHostAddress(QStringLiteral("127.0.0.2")), plain.Port());
    if (!longName.IsListening())
        QSKIP("no second loopback address with the same port");
    ClientRun client(*dir, plain.Port());
    QVERIFY(client.Start());
    FdControl channel(client.Transport());
    FifoPipeTransport transport(client.request.toStdString(), client.response.toStdString(), 3000);

    QCOMPARE(Exchange(channel, transport, QStringLiteral("MANUAL HUB ADD,127.0.0.1")), QStringLiteral("OK"));
    QCOMPARE(Exchange(channel, transport, QStringLiteral("MANUAL HUB ADD,127.0.0.2")), QStringLiteral("OK"));
    // The list puts the hub named last first: the long name does not fit, the plain hub does.
    QCOMPARE(Exchange(channel, transport, QStringLiteral("LIST")),
             QStringLiteral("plain (127.0.0.1:%1)\n   --> Laser (plain.1)\n").arg(plain.Port()));
    QVERIFY(channel.ConnectVhui(Server(QStringLiteral("127.0.0.1"), QStringLiteral("plain"))));
    QTRY_VERIFY(plain.Lines().contains(QStringLiteral("USE 1")));
    QVERIFY(warnings.isEmpty());
}

// A server named "-" beside a hub of many devices: its name is everywhere in the list's
// arrows, and only its own two device addresses are used.
void UsbClientTest::nameOfADashAttachesOnlyItsDevices()
{
    std::map<int, QString> many;
    for (int number = 1; number <= 30; ++number)
        many[number] = QStringLiteral("Label-Printer - model %1").arg(number);
    TestHub manyHub(QStringLiteral("many"), many, QHostAddress(QStringLiteral("127.0.0.1")));
    QVERIFY(manyHub.IsListening());
    TestHub dash(QStringLiteral("-"), {{1, QStringLiteral("Laser")}, {2, QStringLiteral("Scan - A4")}},
                 QHostAddress(QStringLiteral("127.0.0.2")), manyHub.Port());
    if (!dash.IsListening())
        QSKIP("no second loopback address with the same port");
    ClientRun client(*dir, manyHub.Port());
    QVERIFY(client.Start());
    FdControl channel(client.Transport());
    FifoPipeTransport transport(client.request.toStdString(), client.response.toStdString(), 3000);
    QCOMPARE(Exchange(channel, transport, QStringLiteral("MANUAL HUB ADD,127.0.0.1")), QStringLiteral("OK"));

    QVERIFY(channel.ConnectVhui(Server(QStringLiteral("127.0.0.2"), QStringLiteral("-"))));
    const int useCommands = client.Log().count("command: auto use device,");
    qInfo("one attach of \"-\" sent %d use commands", useCommands);
    QCOMPARE(useCommands, 2);
    QTRY_COMPARE(dash.Lines(), (QStringList {QStringLiteral("HUB"), QStringLiteral("USE 1"), QStringLiteral("USE 2")}));
    QCOMPARE(manyHub.Lines(), QStringList {QStringLiteral("HUB")});
    QVERIFY(warnings.isEmpty());
}

// A hub that answers "HUB" with device after device, without end: the client keeps a bounded
// number of them, its memory stays, and it goes on serving the program.
void UsbClientTest::deviceFloodKeepsTheClientBounded()
{
    TestHub hub(QStringLiteral("floodhub"), {}, QHostAddress::LocalHost);
    QVERIFY(hub.IsListening());
    hub.FloodDevices(200);
    ClientRun client(*dir, hub.Port());
    QVERIFY(client.Start());
    FdControl channel(client.Transport());
    FifoPipeTransport transport(client.request.toStdString(), client.response.toStdString(), 3000);
    const qint64 pid = client.process.processId();
    const qint64 memoryBefore = ResidentKiB(pid);

    QCOMPARE(Exchange(channel, transport, QStringLiteral("MANUAL HUB ADD,127.0.0.1")), QStringLiteral("OK"));
    constexpr int kFloodMs = 4000;
    QTest::qWait(kFloodMs);
    const qint64 memoryAfter = ResidentKiB(pid);
    qInfo("device flood for %d ms: client memory %lld -> %lld KiB", kFloodMs, memoryBefore, memoryAfter);
    QVERIFY(memoryBefore > 0);
    if (kResidentMemoryMeaningful)
        QVERIFY2(memoryAfter - memoryBefore < 4 * 1024, qPrintable(QString::number(memoryAfter - memoryBefore)));
    const QString list = Exchange(channel, transport, QStringLiteral("LIST"));
    QVERIFY2(list.startsWith(QStringLiteral("floodhub (127.0.0.1:%1)\n").arg(hub.Port())), qPrintable(list));
}

// A hub that refuses connections while the program lists again and again (as it does every
// second for each held server not yet attached): the lists do not make the client connect,
// and its own tries come at pauses of 1.5, 3, 6 s.
void UsbClientTest::refusingHubTriedAgainWithGrowingPauses()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    ClientRun client(*dir, port);
    QVERIFY(client.Start());
    FdControl channel(client.Transport());
    FifoPipeTransport transport(client.request.toStdString(), client.response.toStdString(), 3000);

    QCOMPARE(Exchange(channel, transport, QStringLiteral("MANUAL HUB ADD,127.0.0.1")), QStringLiteral("OK"));
    // Tries at 0, 1.5 and 4.5 s; the next would be at 10.5 s.
    for (int list = 0; list < 70; ++list) {
        Exchange(channel, transport, QStringLiteral("LIST"));
        QTest::qWait(100);
    }
    const int tries = client.Log().count("hub 127.0.0.1 connection: Connection refused");
    qInfo("a refusing hub listed 70 times in 7 s was tried %d times", tries);
    QVERIFY2(tries >= 2 && tries <= 4, qPrintable(QString::number(tries)));
}

QTEST_GUILESS_MAIN(UsbClientTest)
#include "tst_UsbClient.moc"
