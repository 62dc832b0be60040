// The real emulator process with two virtual servers on 127.0.0.2 and 127.0.0.3: datagrams
// from a test socket on 127.0.0.1, the hub line protocol over TCP, and the control channel.

#include "EmulatorProcess.h"

#include "core/ActionCode.h"
#include "protocol/EnvelopeCodec.h"

#include <QJsonObject>
#include <QLocalSocket>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <optional>

namespace {

const QHostAddress kServerA(QStringLiteral("127.0.0.2"));
const QHostAddress kServerB(QStringLiteral("127.0.0.3"));
const QHostAddress kClient(QStringLiteral("127.0.0.1"));
const QHostAddress kOtherComputer(QStringLiteral("127.0.0.4"));
const QString kPassword = QStringLiteral("s3cret-pw");
constexpr int kReplyTimeoutMs = 5000;
// How long a silent server is given to stay silent.
constexpr int kSilenceMs = 800;

const QByteArray kConfig = R"({
  "Servers": [
    {"Address": "127.0.0.2", "HostName": "PS-Two", "Accounts": {"admin": "s3cret-pw"}, "Product": "Laser Two"},
    {"Address": "127.0.0.3", "HostName": "PS-Three", "Accounts": {"admin": "s3cret-pw"}}
  ]
})";

struct Reply
{
    QHostAddress sender;
    quint16 senderPort = 0;
    EnvelopeCodec::Decoded decoded;
};

// One computer running the client: it receives on (its address, client port).
class Computer
{
public:
    Computer(const QHostAddress &ip, quint16 port) : address(ip) { socket.bind(address, port); }
    bool IsBound() const { return socket.state() == QAbstractSocket::BoundState; }
    QString Ip() const { return address.toString(); }

    void Send(const QHostAddress &server, quint16 serverPort, int action, QJsonObject data)
    {
        data.insert(QStringLiteral("Ip"), Ip());
        data.insert(QStringLiteral("CpuName"), QStringLiteral("PC-") + Ip().section(QLatin1Char('.'), 3));
        socket.writeDatagram(EnvelopeCodec().Encode(action, data), server, serverPort);
    }

    std::optional<Reply> Receive(int timeoutMs = kReplyTimeoutMs)
    {
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(timeoutMs))
            return std::nullopt;
        const QNetworkDatagram datagram = socket.receiveDatagram();
        return Reply{QHostAddress(datagram.senderAddress().toIPv4Address()), quint16(datagram.senderPort()),
                     EnvelopeCodec().Decode(datagram.data())};
    }

private:
    QHostAddress address;
    QUdpSocket socket;
};

QJsonObject Account(const QString &password = kPassword)
{
    return QJsonObject{{QStringLiteral("UserName"), QStringLiteral("admin")}, {QStringLiteral("PassWord"), password}};
}

QJsonObject WithTime(const QString &userTime)
{
    QJsonObject data = Account();
    data.insert(QStringLiteral("UserTime"), userTime);
    return data;
}

// "key=value" from a "STATE ..." line of the control channel.
QString StateField(const QString &line, const QString &key)
{
    for (const QString &word : line.split(QLatin1Char(' '))) {
        if (word.startsWith(key + QLatin1Char('=')))
            return word.mid(key.size() + 1);
    }
    return QStringLiteral("<missing>");
}

QString ReadLine(QTcpSocket &socket)
{
    QDeadlineTimer deadline(kReplyTimeoutMs);
    while (!socket.canReadLine() && !deadline.hasExpired())
        socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    return QString::fromUtf8(socket.readLine()).trimmed();
}

} // namespace

class tst_EmulatorProcess : public QObject
{
    Q_OBJECT

private:
    EmulatorPorts ports;
    std::unique_ptr<EmulatorProcess> emulator;
    std::unique_ptr<Computer> client;

    std::optional<Reply> Exchange(Computer &computer, const QHostAddress &server, int action, const QJsonObject &data)
    {
        computer.Send(server, ports.server, action, data);
        return computer.Receive();
    }
    QString ResultOf(Computer &computer, const QHostAddress &server, int action, const QJsonObject &data)
    {
        const std::optional<Reply> reply = Exchange(computer, server, action, data);
        return reply ? reply->decoded.data.value(QStringLiteral("Result")).toString() : QStringLiteral("<no reply>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        ports.server = FreeUdpPort({kServerA, kServerB});
        ports.client = FreeUdpPort({kClient, kOtherComputer});
        ports.hub = FreeTcpPort({kServerA, kServerB});
        QVERIFY(ports.server && ports.client && ports.hub);
    }

    void init()
    {
        client = std::make_unique<Computer>(kClient, ports.client);
        QVERIFY(client->IsBound());
        emulator = std::make_unique<EmulatorProcess>();
        const QString error = emulator->Start(kConfig, ports);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanup()
    {
        QVERIFY(emulator->Quit());
        emulator.reset();
        client.reset();
    }

    void searchReplyComesFromTheServersOwnAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("hostName");
        QTest::newRow("127.0.0.2") << kServerA.toString() << "PS-Two";
        QTest::newRow("127.0.0.3") << kServerB.toString() << "PS-Three";
    }
    void searchReplyComesFromTheServersOwnAddress()
    {
        QFETCH(QString, address);
        const QHostAddress server(address);
        QFETCH(QString, hostName);
        const std::optional<Reply> reply = Exchange(*client, server, Search, {});
        QVERIFY(reply);
        QCOMPARE(reply->sender, server);
        QCOMPARE(reply->senderPort, ports.server);
        QVERIFY(reply->decoded.parsed);
        QCOMPARE(reply->decoded.action, int(Search));
        QCOMPARE(reply->decoded.data.value(QStringLiteral("HostName")).toString(), hostName);
        QVERIFY(!reply->decoded.data.value(QStringLiteral("Mac")).toString().isEmpty());
        QVERIFY(!reply->decoded.data.value(QStringLiteral("Csid")).toString().isEmpty());
    }

    void accountIsChecked()
    {
        QCOMPARE(ResultOf(*client, kServerA, Login, Account()), QStringLiteral("Success"));
        QCOMPARE(ResultOf(*client, kServerA, Login, Account(QStringLiteral("wrong"))), QStringLiteral("Fail"));
        const std::optional<Reply> state = Exchange(*client, kServerA, QueryState, Account(QStringLiteral("wrong")));
        QVERIFY(state);
        QCOMPARE(state->decoded.data, (QJsonObject{{QStringLiteral("Result"), QStringLiteral("Fail")}}));
    }

    void occupancyAndForcedRelease()
    {
        Computer other(kOtherComputer, ports.client);
        QVERIFY(other.IsBound());
        QCOMPARE(ResultOf(*client, kServerA, Request, WithTime(QStringLiteral("-1"))), QStringLiteral("Success"));

        const std::optional<Reply> state = Exchange(other, kServerA, QueryState, Account());
        QVERIFY(state);
        QCOMPARE(state->decoded.data.value(QStringLiteral("State")), QJsonValue(1));
        QCOMPARE(state->decoded.data.value(QStringLiteral("OccupiedIp")).toString(), kClient.toString());
        QCOMPARE(state->decoded.data.value(QStringLiteral("OccupiedCpuName")).toString(), QStringLiteral("PC-1"));
        QCOMPARE(state->decoded.data.value(QStringLiteral("RemainTime")).toString(), QStringLiteral("-1"));
        const QString line = emulator->Control(QStringLiteral("state 127.0.0.2"));
        QCOMPARE(StateField(line, QStringLiteral("device")), QStringLiteral("occupied"));
        QCOMPARE(StateField(line, QStringLiteral("holder")), kClient.toString());

        QCOMPARE(ResultOf(other, kServerA, Request, WithTime(QStringLiteral("60"))), QStringLiteral("Fail"));
        QCOMPARE(ResultOf(other, kServerA, Disconnect, Account()), QStringLiteral("Fail"));

        // The forcer gets "Success"; the computer that lost the device is told who took it.
        QCOMPARE(ResultOf(other, kServerA, ForceDisconnect, Account()), QStringLiteral("Success"));
        const std::optional<Reply> notice = client->Receive();
        QVERIFY(notice);
        QCOMPARE(notice->sender, kServerA);
        QCOMPARE(notice->decoded.action, int(ForceDisconnect));
        QCOMPARE(notice->decoded.data.value(QStringLiteral("Ip")).toString(), kOtherComputer.toString());
        QCOMPARE(notice->decoded.data.value(QStringLiteral("CpuName")).toString(), QStringLiteral("PC-4"));
        QVERIFY(notice->decoded.data.value(QStringLiteral("Result")).toString() != QLatin1String("Success"));
        QCOMPARE(StateField(emulator->Control(QStringLiteral("state 127.0.0.2")), QStringLiteral("device")), QStringLiteral("free"));
        // The other server was never involved.
        QCOMPARE(StateField(emulator->Control(QStringLiteral("state 127.0.0.3")), QStringLiteral("device")), QStringLiteral("free"));
    }

    void occupancyCountsDownAndIsReleasedByTheHolder()
    {
        QCOMPARE(ResultOf(*client, kServerB, Request, WithTime(QStringLiteral("30"))), QStringLiteral("Success"));
        const std::optional<Reply> state = Exchange(*client, kServerB, QueryState, Account());
        QVERIFY(state);
        bool ok = false;
        const int remain = state->decoded.data.value(QStringLiteral("RemainTime")).toString().toInt(&ok);
        QVERIFY(ok);
        QVERIFY2(remain >= 1 && remain <= 30, qPrintable(QString::number(remain)));
        QCOMPARE(ResultOf(*client, kServerB, Disconnect, Account()), QStringLiteral("Success"));
        const std::optional<Reply> after = Exchange(*client, kServerB, QueryState, Account());
        QVERIFY(after);
        QCOMPARE(after->decoded.data.value(QStringLiteral("State")), QJsonValue(0));
    }

    void hubLineProtocol()
    {
        QTcpSocket first;
        first.connectToHost(kServerA, ports.hub);
        QVERIFY(first.waitForConnected(kReplyTimeoutMs));
        first.write("HUB\n");
        QCOMPARE(ReadLine(first), QStringLiteral("NAME PS-Two"));
        QCOMPARE(ReadLine(first), QStringLiteral("DEVICE 1 Laser Two"));
        QCOMPARE(ReadLine(first), QStringLiteral("END"));
        first.write("USE 1\n");
        QCOMPARE(ReadLine(first), QStringLiteral("OK"));
        QCOMPARE(StateField(emulator->Control(QStringLiteral("state 127.0.0.2")), QStringLiteral("hub")), kClient.toString());

        QTcpSocket second;
        second.connectToHost(kServerA, ports.hub);
        QVERIFY(second.waitForConnected(kReplyTimeoutMs));
        second.write("USE 1\n");
        QCOMPARE(ReadLine(second), QStringLiteral("BUSY"));

        // Closing the connection ends its use.
        first.disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(
            StateField(emulator->Control(QStringLiteral("state 127.0.0.2")), QStringLiteral("hub")),
            QStringLiteral("-"), kReplyTimeoutMs);
        second.write("USE 1\n");
        QCOMPARE(ReadLine(second), QStringLiteral("OK"));
        second.write("STOP 1\n");
        QCOMPARE(ReadLine(second), QStringLiteral("OK"));
        QCOMPARE(StateField(emulator->Control(QStringLiteral("state 127.0.0.2")), QStringLiteral("hub")), QStringLiteral("-"));
    }

    // Counts what each server was sent, answered or not, and starts again after each answer.
    void stateQueriesAreCountedPerServer()
    {
        QCOMPARE(emulator->Control(QStringLiteral("behaviour 127.0.0.3 silent")), QStringLiteral("OK"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(Exchange(*client, kServerA, QueryState, Account()));
        client->Send(kServerB, ports.server, QueryState, Account());
        QVERIFY(Exchange(*client, kServerA, Search, {})); // not a state query
        QCOMPARE(emulator->Control(QStringLiteral("asked")), QStringLiteral("OK fewest=1 most=3"));
        QCOMPARE(emulator->Control(QStringLiteral("asked")), QStringLiteral("OK fewest=0 most=0"));
    }

    void silentServerAnswersNothingUntilItIsNormalAgain()
    {
        QCOMPARE(emulator->Control(QStringLiteral("behaviour 127.0.0.3 silent")), QStringLiteral("OK"));
        QCOMPARE(StateField(emulator->Control(QStringLiteral("state 127.0.0.3")), QStringLiteral("behaviour")), QStringLiteral("silent"));
        client->Send(kServerB, ports.server, Search, {});
        QVERIFY(!client->Receive(kSilenceMs));
        // Only that server went silent.
        QVERIFY(Exchange(*client, kServerA, Search, {}));

        QCOMPARE(emulator->Control(QStringLiteral("behaviour 127.0.0.3 normal")), QStringLiteral("OK"));
        const std::optional<Reply> reply = Exchange(*client, kServerB, Search, {});
        QVERIFY(reply);
        QCOMPARE(reply->sender, kServerB);
    }

    void silentHubAnswersNothing()
    {
        QCOMPARE(emulator->Control(QStringLiteral("behaviour 127.0.0.2 silent")), QStringLiteral("OK"));
        QTcpSocket hub;
        hub.connectToHost(kServerA, ports.hub);
        QVERIFY(hub.waitForConnected(kReplyTimeoutMs));
        hub.write("HUB\n");
        QVERIFY(!hub.waitForReadyRead(kSilenceMs));
    }

    void hubGoesDownAndComesBack()
    {
        QTcpSocket user;
        user.connectToHost(kServerA, ports.hub);
        QVERIFY(user.waitForConnected(kReplyTimeoutMs));
        user.write("USE 1\n");
        QCOMPARE(ReadLine(user), QStringLiteral("OK"));

        // Down: the open connection is closed, its use ends, new connections are refused.
        QCOMPARE(emulator->Control(QStringLiteral("hub 127.0.0.2 down")), QStringLiteral("OK"));
        QTRY_COMPARE_WITH_TIMEOUT(user.state(), QAbstractSocket::UnconnectedState, kReplyTimeoutMs);
        QCOMPARE(StateField(emulator->Control(QStringLiteral("state 127.0.0.2")), QStringLiteral("hub")), QStringLiteral("-"));
        QTcpSocket refused;
        refused.connectToHost(kServerA, ports.hub);
        QVERIFY(!refused.waitForConnected(kReplyTimeoutMs));
        QCOMPARE(refused.error(), QAbstractSocket::ConnectionRefusedError);
        // The other server's hub stays.
        QTcpSocket other;
        other.connectToHost(kServerB, ports.hub);
        QVERIFY(other.waitForConnected(kReplyTimeoutMs));

        QCOMPARE(emulator->Control(QStringLiteral("hub 127.0.0.2 up")), QStringLiteral("OK"));
        QCOMPARE(emulator->Control(QStringLiteral("hub 127.0.0.2 up")), QStringLiteral("OK"));
        QTcpSocket back;
        back.connectToHost(kServerA, ports.hub);
        QVERIFY(back.waitForConnected(kReplyTimeoutMs));
        back.write("HUB\n");
        QCOMPARE(ReadLine(back), QStringLiteral("NAME PS-Two"));
    }

    void floodingHubSendsLinesUntilCalm()
    {
        QTcpSocket open;
        open.connectToHost(kServerA, ports.hub);
        QVERIFY(open.waitForConnected(kReplyTimeoutMs));
        QCOMPARE(emulator->Control(QStringLiteral("hub 127.0.0.2 flood 50")), QStringLiteral("OK"));
        // An open connection is flooded too, and its answers still come.
        const QString first = ReadLine(open);
        QVERIFY2(first.startsWith(QLatin1String("FLOOD 0 x")), qPrintable(first));
        QCOMPARE(first.size(), 49);
        open.write("USE 1\n");
        QTRY_COMPARE_WITH_TIMEOUT(
            StateField(emulator->Control(QStringLiteral("state 127.0.0.2")), QStringLiteral("hub")), kClient.toString(),
            kReplyTimeoutMs);

        // Far more than the emulator keeps queued: the lines come as fast as they are read.
        qint64 received = 0;
        QDeadlineTimer deadline(kReplyTimeoutMs);
        while (received < 4 * 1024 * 1024 && !deadline.hasExpired()) {
            open.waitForReadyRead(100);
            received += open.readAll().size();
        }
        QVERIFY2(received >= 4 * 1024 * 1024, qPrintable(QString::number(received)));

        QCOMPARE(emulator->Control(QStringLiteral("hub 127.0.0.2 calm")), QStringLiteral("OK"));
        // What was queued drains, then nothing more comes.
        while (open.waitForReadyRead(300))
            open.readAll();
        QVERIFY(!open.waitForReadyRead(300));
        QCOMPARE(emulator->Control(QStringLiteral("hub 127.0.0.2 flood 0")),
                 QStringLiteral("ERROR flood takes a line length of 1 to 1048576 bytes"));
        QVERIFY(emulator->Control(QStringLiteral("hub 127.0.0.2 sideways")).startsWith(QLatin1String("ERROR usage")));
        QVERIFY(emulator->Control(QStringLiteral("hub 127.0.0.9 down")).startsWith(QLatin1String("ERROR no server")));
    }

    void faultyAnswers_data()
    {
        QTest::addColumn<QString>("behaviour");
        QTest::addColumn<bool>("readable");
        QTest::newRow("garbage") << "garbage" << false;
        QTest::newRow("wrong keys") << "wrong-keys" << false;
        QTest::newRow("slow") << "slow 300" << true;
    }
    void faultyAnswers()
    {
        QFETCH(QString, behaviour);
        QFETCH(bool, readable);
        QCOMPARE(emulator->Control(QStringLiteral("behaviour 127.0.0.2 ") + behaviour), QStringLiteral("OK"));
        const std::optional<Reply> reply = Exchange(*client, kServerA, Login, Account());
        QVERIFY(reply);
        QCOMPARE(reply->sender, kServerA);
        QCOMPARE(reply->decoded.parsed, readable);
        if (readable)
            QCOMPARE(reply->decoded.data.value(QStringLiteral("Result")).toString(), QStringLiteral("Success"));
    }

    void busyDeviceThroughControl()
    {
        QCOMPARE(emulator->Control(QStringLiteral("behaviour 127.0.0.2 busy")), QStringLiteral("OK"));
        const std::optional<Reply> state = Exchange(*client, kServerA, QueryState, Account());
        QVERIFY(state);
        QCOMPARE(state->decoded.data.value(QStringLiteral("State")), QJsonValue(2));
        QCOMPARE(ResultOf(*client, kServerA, Request, WithTime(QStringLiteral("60"))), QStringLiteral("Fail"));
        QCOMPARE(StateField(emulator->Control(QStringLiteral("state 127.0.0.2")), QStringLiteral("device")), QStringLiteral("busy"));
    }

    void controlErrors_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("unknown server") << "state 10.9.9.9";
        QTest::newRow("unknown behaviour") << "behaviour 127.0.0.2 sleepy";
        QTest::newRow("slow without delay") << "behaviour 127.0.0.2 slow";
        QTest::newRow("delay for another behaviour") << "behaviour 127.0.0.2 silent 50";
        QTest::newRow("unknown command") << "reboot";
        QTest::newRow("search replies without count") << "search-replies 127.0.0.1 127.0.9.1";
        QTest::newRow("search replies past the last address") << "search-replies 127.0.0.1 255.255.255.250 10";
        QTest::newRow("notices to no address") << "force-notices 127.0.0 127.0.9.1 1";
        // Read in several pieces; its tail must not run as a command of its own.
        QTest::newRow("overlong line") << QString(10000, QLatin1Char('x')) + QStringLiteral("state 127.0.0.2");
    }
    void controlErrors()
    {
        QFETCH(QString, command);
        QVERIFY(emulator->Control(command).startsWith(QLatin1String("ERROR ")));
        QCOMPARE(StateField(emulator->Control(QStringLiteral("state 127.0.0.2")), QStringLiteral("behaviour")), QStringLiteral("normal"));
    }

    // Messages no one asked for, each from its own address of a consecutive run.
    void unsolicitedMessagesFromARunOfAddresses_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("firstValue");
        QTest::newRow("search replies") << "search-replies 127.0.0.1 127.0.9.250 10" << int(Search) << "HostName"
                                        << "Fake-127.0.9.250";
        QTest::newRow("force notices") << "force-notices 127.0.0.1 127.0.9.250 10 EVIL-PC" << int(ForceDisconnect)
                                       << "CpuName" << "EVIL-PC";
    }
    void unsolicitedMessagesFromARunOfAddresses()
    {
        QFETCH(QString, command);
        QFETCH(int, action);
        QFETCH(QString, member);
        QFETCH(QString, firstValue);
        QCOMPARE(emulator->Control(command), QStringLiteral("OK 10"));
        QStringList senders;
        for (int i = 0; i < 10; ++i) {
            const std::optional<Reply> reply = client->Receive();
            QVERIFY(reply);
            QCOMPARE(reply->decoded.action, action);
            if (i == 0)
                QCOMPARE(reply->decoded.data.value(member).toString(), firstValue);
            senders << reply->sender.toString();
        }
        // The run crosses from 127.0.9.255 into 127.0.10.0.
        QCOMPARE(senders.first(), QStringLiteral("127.0.9.250"));
        QCOMPARE(senders.last(), QStringLiteral("127.0.10.3"));
        if (action == ForceDisconnect) {
            const std::optional<Reply> none = client->Receive(200);
            QVERIFY(!none);
        }
    }

    void controlSocketTakesTheSameCommands()
    {
        // A second emulator beside the first, on another address, with a local control socket.
        QTemporaryDir dir;
        const QString socketPath = dir.filePath(QStringLiteral("control"));
        EmulatorProcess second;
        const QString error = second.Start(R"({"Servers": [{"Address": "127.0.0.5"}]})", ports,
                                           {QStringLiteral("--control-socket"), socketPath});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QLocalSocket control;
        control.connectToServer(socketPath);
        QVERIFY(control.waitForConnected(kReplyTimeoutMs));
        auto ask = [&control](const QByteArray &command) {
            control.write(command + '\n');
            QDeadlineTimer deadline(kReplyTimeoutMs);
            while (!control.canReadLine() && !deadline.hasExpired())
                control.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            return QString::fromUtf8(control.readLine()).trimmed();
        };
        QCOMPARE(ask("behaviour 127.0.0.5 busy"), QStringLiteral("OK"));
        QCOMPARE(StateField(ask("state 127.0.0.5"), QStringLiteral("device")), QStringLiteral("busy"));
        // Standard input still works beside it.
        QCOMPARE(StateField(second.Control(QStringLiteral("state 127.0.0.5")), QStringLiteral("behaviour")), QStringLiteral("busy"));
        QVERIFY(second.Quit());
    }

    void datagramLogNamesActionAndAddressesButNoPassword()
    {
        QCOMPARE(ResultOf(*client, kServerA, Login, Account()), QStringLiteral("Success"));
        QVERIFY(emulator->Quit());
        const QString log = QString::fromUtf8(emulator->StandardError());
        QVERIFY2(log.contains(QStringLiteral("127.0.0.2: action 2 from 127.0.0.1, requester Ip 127.0.0.1")), qPrintable(log));
        QVERIFY(!log.contains(kPassword));
        // cleanup() quits again: start a fresh one for it.
        emulator = std::make_unique<EmulatorProcess>();
        QCOMPARE(emulator->Start(kConfig, ports), QString());
    }

    void badConfigurationEndsWithAMessage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("mentions");
        const QString port = QString::number(ports.server);
        QTest::newRow("no servers") << QStringList{} << 2 << "no servers";
        QTest::newRow("missing file") << QStringList{QStringLiteral("--config"),
                                                     QStringLiteral("/nonexistent/emulator.json")}
                                      << 2 << QStringLiteral("cannot read");
        QTest::newRow("bad address") << QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0")} << 2
                                     << QStringLiteral("--server 127.0.0");
        QTest::newRow("twice") << QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0.9"),
                                              QStringLiteral("--server"), QStringLiteral("127.0.0.9")}
                               << 2 << QStringLiteral("twice");
        QTest::newRow("bad port") << QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0.9"),
                                                 QStringLiteral("--hub-port"), QStringLiteral("0")}
                                  << 2 << QStringLiteral("--hub-port");
        QTest::newRow("stray argument") << QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0.9"),
                                                       QStringLiteral("extra")}
                                        << 2 << QStringLiteral("extra");
        QTest::newRow("address not local") << QStringList{QStringLiteral("--server"), QStringLiteral("192.0.2.1"),
                                                          QStringLiteral("--server-port"), port}
                                           << 3 << QStringLiteral("192.0.2.1");
        // The running emulator holds the server port on 127.0.0.2.
        QTest::newRow("port taken") << QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0.2"),
                                                   QStringLiteral("--server-port"), port}
                                    << 3 << QStringLiteral("127.0.0.2:") + port;
    }
    void badConfigurationEndsWithAMessage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, mentions);
        const EmulatorRun run = RunEmulator(arguments);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.standardError.contains(mentions), qPrintable(run.standardError));
    }
};

QTEST_GUILESS_MAIN(tst_EmulatorProcess)
#include "tst_EmulatorProcess.moc"
