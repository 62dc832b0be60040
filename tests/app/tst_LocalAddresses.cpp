/*
 * Checks which of a computer's addresses UsableLocalAddresses keeps and that they stay in the
 * order given. Each row lists addresses as text; the test parses them into QHostAddress, passes
 * them on and compares the returned texts with the expected ones.
 */
#include "app/LocalAddresses.h"

#include <QtTest>

class TestLocalAddresses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filtersAndKeepsOrder_data();
    void filtersAndKeepsOrder();
};

void TestLocalAddresses::filtersAndKeepsOrder_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("link-local skipped, last wins")
        << QStringList{QStringLiteral("192.168.1.5"), QStringLiteral("169.254.10.2"), QStringLiteral("10.0.0.7")}
        << QStringList{QStringLiteral("192.168.1.5"), QStringLiteral("10.0.0.7")};
    QTest::newRow("loopback and any skipped")
        << QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("0.0.0.0"), QStringLiteral("172.16.4.2")}
        << QStringList{QStringLiteral("172.16.4.2")};
    // Not just loopback and link-local go: 2001:db8::5 is neither and is dropped as well.
    QTest::newRow("IPv6 skipped") << QStringList{QStringLiteral("::1"), QStringLiteral("fe80::1"),
                                                 QStringLiteral("2001:db8::5"), QStringLiteral("10.1.1.1")}
                                  << QStringList{QStringLiteral("10.1.1.1")};
    // With nothing left the result is an empty list, not a fallback such as 127.0.0.1.
    QTest::newRow("nothing usable") << QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("::1")} << QStringList{};
    // Any address whose text holds "169.254" is skipped, not only the link-local block.
    QTest::newRow("text match") << QStringList{QStringLiteral("10.169.254.1")} << QStringList{};
}

void TestLocalAddresses::filtersAndKeepsOrder()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, expected);
    QList<QHostAddress> addresses;
    for (const QString &text : input)
        addresses.append(QHostAddress(text));
    QCOMPARE(UsableLocalAddresses(addresses), expected);
}

QTEST_GUILESS_MAIN(TestLocalAddresses)
#include "tst_LocalAddresses.moc"
