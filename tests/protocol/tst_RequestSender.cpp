// Requests on real UDP sockets over loopback: unicast, broadcast through
// injected interface entries, and the cases in which nothing leaves.

#include "tests/support/LogRecorder.h"
#include "ServerRecord.h"
#include "ServerSocket.h"
#include "core/ActionCode.h"
#include "protocol/RequestSender.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <QtTest>

namespace {
const QString kLocalIp = QStringLiteral("192.168.1.20");
} // namespace

class TestRequestSender : public QObject
{
    Q_OBJECT

private:
    QUdpSocket sendSocket;

    // A query to 127.0.0.1 sent last: the first datagram the server reads tells
    // whether anything was sent before it.
    void SendMarker(RequestSender &sender) { sender.SendUdp(QueryState, ServerRecord(QStringLiteral("127.0.0.1")), kLocalIp); }

private Q_SLOTS:
    void unicastCarriesExactData_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("keys");
        const QStringList account{QStringLiteral("CpuName"), QStringLiteral("Ip"), QStringLiteral("PassWord"), QStringLiteral("UserName")};
        QTest::newRow("login") << int(Login) << account;
        QTest::newRow("query state") << int(QueryState) << account;
        QTest::newRow("request") << int(Request) << (account + QStringList{QStringLiteral("UserTime")});
        QTest::newRow("disconnect") << int(Disconnect) << account;
        QTest::newRow("force disconnect") << int(ForceDisconnect) << account;
    }
    void unicastCarriesExactData()
    {
        QFETCH(int, action);
        QFETCH(QStringList, keys);
        ServerSocket server;
        QVERIFY(server.IsBound());
        RequestSender sender(&sendSocket, server.Port());
        sender.SendUdp(action, ServerRecord(QStringLiteral("127.0.0.1")), kLocalIp);

        const EnvelopeCodec::Decoded request = server.Next();
        QVERIFY(request.parsed);
        QCOMPARE(request.action, action);
        QCOMPARE(request.data.keys(), keys);
        QCOMPARE(request.data.value(QStringLiteral("Ip")).toString(), kLocalIp);
        QCOMPARE(request.data.value(QStringLiteral("CpuName")).toString(), QHostInfo::localHostName());
        QCOMPARE(request.data.value(QStringLiteral("UserName")).toString(), QStringLiteral("alice"));
        QCOMPARE(request.data.value(QStringLiteral("PassWord")).toString(), QStringLiteral("pw-1"));
        if (action == Request)
            QCOMPARE(request.data.value(QStringLiteral("UserTime")).toString(), QStringLiteral("-1"));
    }

    // The state query and the login of a server are made once and sent again while they
    // stay the same: a new local address, password or account must reach the server all
    // the same, and a login sent again is logged again.
    void repeatedRequestFollowsItsInputs_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("localIp");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        for (const int action : {int(QueryState), int(Login)}) {
            const QByteArray name = action == Login ? "login, " : "query, ";
            QTest::newRow((name + "unchanged").constData()) << action << kLocalIp << QStringLiteral("alice") << QStringLiteral("pw-1");
            QTest::newRow((name + "local address").constData())
                << action << QStringLiteral("192.168.1.21") << QStringLiteral("alice") << QStringLiteral("pw-1");
            QTest::newRow((name + "password").constData()) << action << kLocalIp << QStringLiteral("alice") << QStringLiteral("pw-2");
            QTest::newRow((name + "account").constData()) << action << kLocalIp << QStringLiteral("bob") << QStringLiteral("pw-1");
        }
    }
    void repeatedRequestFollowsItsInputs()
    {
        QFETCH(int, action);
        QFETCH(QString, localIp);
        QFETCH(QString, userName);
        QFETCH(QString, password);
        ServerSocket server;
        QVERIFY(server.IsBound());
        RequestSender sender(&sendSocket, server.Port());
        if (action == Login) {
            for (int i = 0; i < 3; ++i)
                QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(" Login device : 127\\.0\\.0\\.1$")));
        }
        DeviceInfo info = ServerRecord(QStringLiteral("127.0.0.1"));
        sender.SendUdp(action, info, kLocalIp);
        // The other request of the same server, in between, is one of its own.
        sender.SendUdp(action == Login ? int(QueryState) : int(Login), info, kLocalIp);
        sender.SendUdp(action, info, kLocalIp);
        info.userName = userName;
        info.password = password;
        sender.SendUdp(action, info, localIp);
        sender.SendUdp(action == Login ? int(QueryState) : int(Login), info, localIp);

        const auto fields = [](const QString &ip, const QString &user, const QString &pw) {
            return QStringList{ip, user, pw}.join(QLatin1Char(' '));
        };
        const QString first = fields(kLocalIp, QStringLiteral("alice"), QStringLiteral("pw-1"));
        const QString last = fields(localIp, userName, password);
        const int other = action == Login ? int(QueryState) : int(Login);
        const std::vector<std::pair<int, QString>> wanted{{action, first}, {other, first}, {action, first},
                                                             {action, last}, {other, last}};
        for (const auto &want : wanted) {
            const EnvelopeCodec::Decoded request = server.Next();
            QVERIFY(request.parsed);
            QCOMPARE(request.action, want.first);
            QCOMPARE(fields(request.data.value(QStringLiteral("Ip")).toString(),
                            request.data.value(QStringLiteral("UserName")).toString(),
                            request.data.value(QStringLiteral("PassWord")).toString()),
                     want.second);
        }
    }

    // A query sent before is not sent again once the record's password waits for the
    // secret store.
    void repeatedQueryWithheldWithoutPassword()
    {
        ServerSocket server;
        QVERIFY(server.IsBound());
        RequestSender sender(&sendSocket, server.Port());
        DeviceInfo info = ServerRecord(QStringLiteral("127.0.0.1"));
        sender.SendUdp(QueryState, info, kLocalIp);
        info.passwordUnavailable = true;
        sender.SendUdp(QueryState, info, kLocalIp);
        sender.SendUdp(Login, ServerRecord(QStringLiteral("127.0.0.1")), kLocalIp);
        QCOMPARE(server.Next().action, int(QueryState));
        QCOMPARE(server.Next().action, int(Login));
    }

    void nothingSent_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("ip");
        QTest::newRow("login without address") << int(Login) << QString();
        QTest::newRow("request without address") << int(Request) << QString();
        QTest::newRow("action 7") << 7 << QStringLiteral("127.0.0.1");
        QTest::newRow("host name") << int(Login) << QStringLiteral("localhost");
        QTest::newRow("short IPv4 form") << int(Login) << QStringLiteral("127.1");
        QTest::newRow("leading zero") << int(Login) << QStringLiteral("127.0.0.01");
        QTest::newRow("surrounding blank") << int(Login) << QStringLiteral(" 127.0.0.1");
        QTest::newRow("typing error") << int(Login) << QStringLiteral("127.0.0.1.");
    }
    void nothingSent()
    {
        QFETCH(int, action);
        QFETCH(QString, ip);
        ServerSocket server;
        QVERIFY(server.IsBound());
        RequestSender sender(&sendSocket, server.Port());
        sender.SendUdp(action, ServerRecord(ip), kLocalIp);
        SendMarker(sender);
        const EnvelopeCodec::Decoded first = server.Next();
        QVERIFY(first.parsed);
        QCOMPARE(first.action, int(QueryState));
    }

    void searchBroadcastsOnTheLocalAddressEntry()
    {
        ServerSocket server;
        QVERIFY(server.IsBound());
        // 127.0.0.2 stands for this computer's address, 127.0.0.1 for its broadcast address.
        const auto entries = [] {
            return QVector<InterfaceAddressEntry>{
                {QHostAddress(QStringLiteral("10.0.0.5")), QHostAddress(QStringLiteral("10.0.0.255"))},
                {QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QHostAddress::LocalHost)}};
        };
        RequestSender sender(&sendSocket, server.Port(), entries);
        LogRecorder recorder;
        sender.SendUdp(Search, DeviceInfo(), QStringLiteral("127.0.0.2"));
        SendMarker(sender);

        const EnvelopeCodec::Decoded search = server.Next();
        QVERIFY(search.parsed);
        QCOMPARE(search.action, int(Search));
        const QJsonObject expected{{QStringLiteral("CpuName"), QHostInfo::localHostName()},
                                   {QStringLiteral("Ip"), QStringLiteral("127.0.0.2")}};
        QCOMPARE(search.data, expected);
        const int size = server.PayloadSizeOfLast();
        QCOMPARE(server.Next().action, int(QueryState));

        const QStringList infos = recorder.Messages().filter(QRegularExpression(QStringLiteral("^I:")));
        QCOMPARE(infos, (QStringList{QStringLiteral("I:Search device"), QStringLiteral("I:QHostAddress::Address :127.0.0.1"),
                                     QStringLiteral("I:%1").arg(size)}));
    }

    // Requests sent in a batch reach the server whole and in the order they were sent, from a
    // socket that only its first send binds, across more than one system call's worth, with
    // a broadcast between them and the last ones going out when the batch closes.
    void batchedRequestsArriveWholeAndInOrder()
    {
        ServerSocket server;
        QVERIFY(server.IsBound());
        const auto entries = [] {
            return QVector<InterfaceAddressEntry>{
                {QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QHostAddress::LocalHost)}};
        };
        QUdpSocket unbound;
        RequestSender sender(&unbound, server.Port(), entries);
        const QVector<int> actions{Login, QueryState, Request, Disconnect, ForceDisconnect};
        constexpr int kRequests = 2 * DatagramSendBatch::kCapacity + 7;
        constexpr int kSearchAfter = DatagramSendBatch::kCapacity + 5;
        sender.OpenBatch();
        for (int i = 0; i < kRequests; ++i) {
            DeviceInfo info = ServerRecord(QStringLiteral("127.0.0.1"));
            info.userName = QStringLiteral("user-%1").arg(i);
            sender.SendUdp(actions.at(i % actions.size()), info, kLocalIp);
            if (i == kSearchAfter)
                sender.SendUdp(Search, DeviceInfo(), QStringLiteral("127.0.0.2"));
        }
        sender.CloseBatch();

        for (int i = 0; i < kRequests; ++i) {
            const EnvelopeCodec::Decoded request = server.Next();
            QVERIFY2(request.parsed, qPrintable(QStringLiteral("request %1").arg(i)));
            QCOMPARE(request.action, actions.at(i % actions.size()));
            QCOMPARE(request.data.value(QStringLiteral("UserName")).toString(), QStringLiteral("user-%1").arg(i));
            if (i == kSearchAfter)
                QCOMPARE(server.Next().action, int(Search));
        }
    }

    void searchWithoutMatchingEntrySendsNothing()
    {
        ServerSocket server;
        QVERIFY(server.IsBound());
        const auto entries = [] {
            return QVector<InterfaceAddressEntry>{
                {QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QHostAddress::LocalHost)}};
        };
        RequestSender sender(&sendSocket, server.Port(), entries);
        LogRecorder recorder;
        sender.SendUdp(Search, DeviceInfo(), kLocalIp);
        SendMarker(sender);
        QCOMPARE(server.Next().action, int(QueryState));
        QVERIFY(!recorder.AnyLineContains(QStringLiteral("QHostAddress::Address")));
    }
};

QTEST_GUILESS_MAIN(TestRequestSender)
#include "tst_RequestSender.moc"
