// Requests on real UDP sockets over loopback: unicast, broadcast through
// injected interface entries, and the cases in which nothing leaves.

#include "tests/support/LogRecorder.h"
#include "ServerRecord.h"
#include "ServerSocket.h"
#include "core/ActionCode.h"
#include "protocol/RequestBuilder.h"
#include "protocol/RequestSender.h"

#include <QHostInfo>
#include <QRegularExpression>
#include <QtTest>

#include <utility>
#include <vector>

namespace {
const QString kLocalIp = QStringLiteral("192.168.1.20");

constexpr std::size_t kInputFields = std::tuple_size<decltype(RequestInputs().Fields())>::value;

template <std::size_t... Index>
RequestInputs WithField(RequestInputs inputs, const RequestInputs &from, std::size_t field,
                        std::index_sequence<Index...>)
{
    const auto to = inputs.Fields();
    const auto source = from.Fields();
    ((field == Index ? void(std::get<Index>(to) = std::get<Index>(source)) : void()), ...);
    return inputs;
}

// inputs with its input number `field` taken from `from`.
RequestInputs WithField(const RequestInputs &inputs, const RequestInputs &from, std::size_t field)
{
    return WithField(inputs, from, field, std::make_index_sequence<kInputFields>());
}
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

    // The state query and the login of a server are made once and sent again while their
    // inputs stay the same. A change of any one input reaches the server all the same: what
    // it gets is what the builder makes of the new inputs, and a login sent again is logged
    // again. The inputs are walked from RequestInputs itself, so a new one needs no new row.
    void repeatedRequestFollowsEachInput_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("field");
        for (const int action : {int(QueryState), int(Login)}) {
            for (int field = 0; field < int(kInputFields); ++field)
                QTest::addRow("%s, input %d", action == Login ? "login" : "query", field) << action << field;
        }
    }
    void repeatedRequestFollowsEachInput()
    {
        QFETCH(int, action);
        QFETCH(int, field);
        // Any address of its own: a changed server address still reaches it.
        ServerSocket server{QHostAddress(QHostAddress::AnyIPv4)};
        QVERIFY(server.IsBound());
        RequestSender sender(&sendSocket, server.Port());
        const RequestInputs first{QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("pw-1"),
                                  QStringLiteral("0"), kLocalIp, QStringLiteral("PC-1")};
        const RequestInputs other{QStringLiteral("127.0.0.2"), QStringLiteral("bob"), QStringLiteral("pw-2"),
                                  QStringLiteral("30"), QStringLiteral("192.168.1.21"), QStringLiteral("PC-2")};
        const RequestInputs changed = WithField(first, other, field);
        QVERIFY(changed != first);

        LogRecorder recorder;
        const int otherAction = action == Login ? int(QueryState) : int(Login);
        const std::vector<std::pair<int, RequestInputs>> sent{
            {action, first}, {otherAction, first}, {action, first}, {action, changed}, {otherAction, changed}};
        for (const auto &request : sent)
            sender.Send(request.first, request.second);
        QCOMPARE(recorder.Messages().filter(QStringLiteral("Login device : ")).size(), action == Login ? 3 : 2);

        for (const auto &want : sent) {
            QJsonObject built;
            QVERIFY(BuildRequest(want.first, want.second, &built));
            const EnvelopeCodec::Decoded request = server.Next();
            QVERIFY(request.parsed);
            QCOMPARE(request.action, want.first);
            QCOMPARE(request.data, built);
        }
    }

    // A stored password the secret store could not give is no password: no request that
    // carries the account goes to its server, whatever the record holds meanwhile.
    void nothingWithoutItsPassword_data()
    {
        QTest::addColumn<int>("action");
        for (int action : {int(Login), int(QueryState), int(Request), int(Disconnect), int(ForceDisconnect)})
            QTest::addRow("action %d", action) << action;
    }
    void nothingWithoutItsPassword()
    {
        QFETCH(int, action);
        ServerSocket server;
        QVERIFY(server.IsBound());
        RequestSender sender(&sendSocket, server.Port());
        DeviceInfo waiting = ServerRecord(QStringLiteral("127.0.0.1"));
        waiting.password = DefaultDevicePassword();
        waiting.passwordWait = PasswordWait::Store;
        sender.SendUdp(action, waiting, kLocalIp);
        SendMarker(sender);
        const EnvelopeCodec::Decoded first = server.Next();
        QVERIFY(first.parsed);
        QCOMPARE(first.action, int(QueryState));
        QCOMPARE(first.data.value(QStringLiteral("PassWord")).toString(), QStringLiteral("pw-1"));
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
        info.passwordWait = PasswordWait::Store;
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
                                     QStringLiteral("I:Search sent, %1 bytes").arg(size)}));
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
