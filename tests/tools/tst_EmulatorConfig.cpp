// Reading the emulator's configuration: a complete file, defaults, and every error a user can make.

#include "tools/emulator/EmulatorConfig.h"
#include "zarn_build_config.h"

#include <QtTest>

// Hands JSON text, address strings and range specs straight to the configuration functions and
// checks the values or error text that come back, without starting an emulator. An empty error
// string means success; a failure is recognised by a fragment of its message. Each test builds its
// own configuration, so the tests share no state and do not depend on their order. A slot ending
// in _data fills the table from which Qt Test runs the slot of the same name once per row.
class tst_EmulatorConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void completeFile()
    {
        EmulatorConfig config;
        // The second server gives nothing but its address, so this also covers leaving out every
        // other server key.
        const QString error = ReadConfigJson(R"({
            "ServerPort": 17777, "ClientPort": 17778, "HubPort": 17575,
            "Servers": [
              {"Address": "10.0.0.2", "Broadcast": "10.0.0.255", "HostName": "PS-Office", "Mac": "aa:bb:cc:dd:ee:ff",
               "Csid": "C-1", "Accounts": {"admin": "a", "guest": "g"}, "Product": "Laser P1",
               "Behaviour": "slow", "DelayMs": 250},
              {"Address": "10.0.0.3"}
            ]})", config);
        // Comparing with an empty string, instead of asking isEmpty(), makes a failing run print
        // the message itself.
        QCOMPARE(error, QString());
        QCOMPARE(config.serverPort, quint16(17777));
        QCOMPARE(config.clientPort, quint16(17778));
        QCOMPARE(config.hubPort, quint16(17575));
        // QCOMPARE leaves the function when it fails, so servers[0] below is read only when both
        // entries exist.
        QCOMPARE(config.servers.size(), 2);
        const ServerConfig &first = config.servers[0];
        QCOMPARE(first.address, QHostAddress(QStringLiteral("10.0.0.2")));
        QCOMPARE(first.broadcast, QHostAddress(QStringLiteral("10.0.0.255")));
        QCOMPARE(first.identity.hostName, QStringLiteral("PS-Office"));
        QCOMPARE(first.identity.mac, QStringLiteral("aa:bb:cc:dd:ee:ff"));
        QCOMPARE(first.identity.csid, QStringLiteral("C-1"));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. The whole hash is compared, so a surplus account fails as well.
        QCOMPARE(first.accounts,
                 (QHash<QString, QString>{{QStringLiteral("admin"), QStringLiteral("a")},
                                          {QStringLiteral("guest"), QStringLiteral("g")}}));
        QCOMPARE(first.product, QStringLiteral("Laser P1"));
        QCOMPARE(first.behaviour.kind, Behaviour::Slow);
        QCOMPARE(first.behaviour.delayMs, 250);
        QCOMPARE(ValidateConfig(config), QString());
    }

    void dottedAddressesOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("dotted") << "10.0.0.2" << true;
        QTest::newRow("short form") << "10.1" << false;
        QTest::newRow("three parts") << "127.0.0" << false;
        QTest::newRow("octet too big") << "10.0.0.256" << false;
        QTest::newRow("spaces") << " 10.0.0.2" << false;
        QTest::newRow("host name") << "printer" << false;
        // Refused even though an IPv4 address is embedded in it.
        QTest::newRow("IPv6") << "::ffff:10.0.0.2" << false;
    }
    void dottedAddressesOnly()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<QHostAddress> address = ParseIpv4(text);
        QCOMPARE(bool(address), valid);
        // An empty optional must not be dereferenced. For valid text, the round trip shows that
        // the very same address was read, not merely some address.
        if (valid)
            QCOMPARE(address->toString(), text);
    }

    void defaultsAreDistinctPerAddress()
    {
        const ServerConfig a = MakeDefaultServer(QHostAddress(QStringLiteral("10.0.0.2")));
        const ServerConfig b = MakeDefaultServer(QHostAddress(QStringLiteral("10.0.0.3")));
        QCOMPARE(a.accounts, (QHash<QString, QString>{{QStringLiteral("admin"), QString::fromUtf8(ZarnBuild::kDefaultDevicePassword)}}));
        QVERIFY(a.broadcast.isNull());
        QCOMPARE(a.behaviour.kind, Behaviour::Normal);
        QVERIFY(!a.product.isEmpty());
        QVERIFY(a.identity.hostName != b.identity.hostName);
        QVERIFY(a.identity.mac != b.identity.mac);
        QVERIFY(a.identity.csid != b.identity.csid);
        QCOMPARE(a.identity.mac, QStringLiteral("02:00:0a:00:00:02"));
    }

    void errors_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The part of the message that points the user to the mistake: a key, a path such as
        // Servers[0].Address, or the offending value.
        QTest::addColumn<QString>("mentions");
        QTest::newRow("not JSON") << QByteArray("{\"Servers\": [") << "not valid JSON";
        QTest::newRow("top level array") << QByteArray("[]") << "top level";
        // An unknown key is an error, so a typing mistake cannot silently leave the default port
        // in force.
        QTest::newRow("misspelt key") << QByteArray(R"({"ServerPrt": 1})") << "ServerPrt";
        QTest::newRow("port zero") << QByteArray(R"({"HubPort": 0})") << "HubPort";
        // Ports have 16 bits, at most 65535; cut down to that size, 70000 would pass as 4464.
        QTest::newRow("port too big") << QByteArray(R"({"ClientPort": 70000})") << "ClientPort";
        QTest::newRow("port as text") << QByteArray(R"({"ServerPort": "7777"})") << "ServerPort";
        QTest::newRow("servers not array") << QByteArray(R"({"Servers": {}})") << "Servers";
        QTest::newRow("server not object") << QByteArray(R"({"Servers": ["10.0.0.2"]})") << "Servers[0]";
        QTest::newRow("no address") << QByteArray(R"({"Servers": [{"HostName": "x"}]})") << "Address";
        QTest::newRow("bad address") << QByteArray(R"({"Servers": [{"Address": "10.0.0"}]})") << "Servers[0].Address";
        QTest::newRow("IPv6 address") << QByteArray(R"({"Servers": [{"Address": "::1"}]})") << "IPv4";
        QTest::newRow("bad broadcast") << QByteArray(R"({"Servers": [{"Address": "10.0.0.2", "Broadcast": "x"}]})") << "Broadcast";
        QTest::newRow("unknown behaviour") << QByteArray(R"({"Servers": [{"Address": "10.0.0.2", "Behaviour": "sleepy"}]})") << "sleepy";
        QTest::newRow("negative delay") << QByteArray(R"({"Servers": [{"Address": "10.0.0.2", "DelayMs": -1}]})") << "DelayMs";
        // An empty account list is refused, while leaving the key out is accepted, as in
        // completeFile().
        QTest::newRow("no accounts") << QByteArray(R"({"Servers": [{"Address": "10.0.0.2", "Accounts": {}}]})") << "Accounts";
        QTest::newRow("password not text") << QByteArray(R"({"Servers": [{"Address": "10.0.0.2", "Accounts": {"admin": 1}}]})") << "admin";
        QTest::newRow("host name not text") << QByteArray(R"({"Servers": [{"Address": "10.0.0.2", "HostName": 5}]})") << "HostName";
        // Indexes in messages count from 0, and a valid first entry does not end the checking.
        QTest::newRow("second server") << QByteArray(R"({"Servers": [{"Address": "10.0.0.2"}, {"Address": "y"}]})") << "Servers[1]";
    }
    void errors()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, mentions);
        EmulatorConfig config;
        const QString error = ReadConfigJson(json, config);
        QVERIFY2(error.contains(mentions), qPrintable(error));
    }

    void range_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("last");
        // The count includes the starting address: .2, .3 and .4.
        QTest::newRow("three") << "10.0.0.2+3" << 3 << "10.0.0.4";
        QTest::newRow("across an octet") << "10.0.0.255+2" << 2 << "10.0.1.0";
        QTest::newRow("zero") << "10.0.0.2+0" << 0 << "";
        QTest::newRow("no count") << "10.0.0.2" << 0 << "";
        QTest::newRow("bad address") << "10.0.0+2" << 0 << "";
        // Only two addresses are left from here, yet none is added: a range that does not fit is
        // refused whole.
        QTest::newRow("past the last address") << "255.255.255.254+5" << 0 << "";
    }
    void range()
    {
        QFETCH(QString, spec);
        QFETCH(int, count);
        QFETCH(QString, last);
        EmulatorConfig config;
        const QString error = AddServerRange(spec, config);
        // A count of 0 in the table stands for a refused spec: an error is returned and the server
        // list stays empty.
        QCOMPARE(error.isEmpty(), count > 0);
        QCOMPARE(config.servers.size(), count);
        // last() may not be called on an empty list.
        if (count > 0)
            QCOMPARE(config.servers.last().address, QHostAddress(last));
    }

    void validation()
    {
        EmulatorConfig config;
        QVERIFY(ValidateConfig(config).contains(QStringLiteral("no servers")));
        config.servers = {MakeDefaultServer(QHostAddress(QStringLiteral("10.0.0.2"))),
                          MakeDefaultServer(QHostAddress(QStringLiteral("10.0.0.3")))};
        QCOMPARE(ValidateConfig(config), QString());
        // The repeated address is not next to its twin, so comparing neighbours alone would miss
        // it.
        config.servers.append(MakeDefaultServer(QHostAddress(QStringLiteral("10.0.0.2"))));
        QVERIFY(ValidateConfig(config).contains(QStringLiteral("10.0.0.2 is given twice")));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_EmulatorConfig)
#include "tst_EmulatorConfig.moc"
