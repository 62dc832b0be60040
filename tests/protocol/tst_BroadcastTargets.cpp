// Which interface entries a search is broadcast on.

#include "protocol/BroadcastTargets.h"

#include <QtTest>

namespace {
// "address|broadcast" per entry; an empty broadcast part is a null address.
QVector<InterfaceAddressEntry> Entries(const QStringList &specs)
{
    QVector<InterfaceAddressEntry> entries;
    for (const QString &spec : specs) {
        const QStringList parts = spec.split(QLatin1Char('|'));
        entries.append({QHostAddress(parts.at(0)), QHostAddress(parts.value(1))});
    }
    return entries;
}
} // namespace

class TestBroadcastTargets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void targets_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("localIp");
        QTest::addColumn<QStringList>("targets");
        QTest::newRow("192.168.1.20/24") << QStringList{QStringLiteral("192.168.1.20|192.168.1.255")} << QStringLiteral("192.168.1.20")
                                         << QStringList{QStringLiteral("192.168.1.255")};
        QTest::newRow("entry of another interface ignored")
            << QStringList{QStringLiteral("10.0.0.5|10.0.0.255"), QStringLiteral("192.168.1.20|192.168.1.255")}
            << QStringLiteral("192.168.1.20") << QStringList{QStringLiteral("192.168.1.255")};
        // The local address shares no entry, and nothing falls back to another interface: the
        // search then goes nowhere.
        QTest::newRow("no entry matches")
            << QStringList{QStringLiteral("10.0.0.5|10.0.0.255"), QStringLiteral("192.168.1.20|192.168.1.255")}
            << "192.168.2.7" << QStringList();
        QTest::newRow("empty local address") << QStringList{QStringLiteral("192.168.1.20|192.168.1.255")} << QStringLiteral("")
                                             << QStringList();
        // The entry matches the local address and has a broadcast address, so only the loopback
        // rule can drop it.
        QTest::newRow("loopback skipped") << QStringList{QStringLiteral("127.0.0.1|127.255.255.255")} << QStringLiteral("127.0.0.1")
                                          << QStringList();
        QTest::newRow("IPv6 skipped") << QStringList{QStringLiteral("fe80::1|fe80::ff")} << QStringLiteral("fe80::1") << QStringList();
        // Both sides are written alike, so a failed match is not what drops this entry: its
        // protocol is IPv6 although it carries an IPv4 address.
        QTest::newRow("IPv4-mapped IPv6 skipped") << QStringList{QStringLiteral("::ffff:192.168.1.20|192.168.1.255")}
                                                  << "::ffff:192.168.1.20" << QStringList();
        // Address and local address match; the null broadcast alone rules the entry out.
        QTest::newRow("null broadcast skipped") << QStringList{QStringLiteral("192.168.1.20|")} << QStringLiteral("192.168.1.20")
                                                << QStringList();
        // One address listed with two masks yields both broadcast addresses, in the order of the
        // entries.
        QTest::newRow("one datagram per matching entry")
            << QStringList{QStringLiteral("192.168.1.20|192.168.1.255"), QStringLiteral("192.168.1.20|192.168.255.255")}
            << QStringLiteral("192.168.1.20")
            << QStringList{QStringLiteral("192.168.1.255"), QStringLiteral("192.168.255.255")};
    }
    void targets()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, localIp);
        QFETCH(QStringList, targets);
        // Collected as text so that the comparison covers count and order, and a failure prints
        // readable addresses.
        QStringList got;
        for (const QHostAddress &target : BroadcastTargets(Entries(entries), localIp))
            got << target.toString();
        QCOMPARE(got, targets);
    }

    void systemEntriesHoldLoopback()
    {
        bool found = false;
        for (const InterfaceAddressEntry &entry : SystemInterfaceEntries())
            found = found || entry.address == QHostAddress(QHostAddress::LocalHost);
        QVERIFY(found);
    }
};

QTEST_GUILESS_MAIN(TestBroadcastTargets)
#include "tst_BroadcastTargets.moc"
