// The hub line protocol rules: listing, one user per device, release by STOP and by closing.

#include "tools/emulator/HubState.h"

#include <QtTest>

class tst_HubState : public QObject
{
    Q_OBJECT

private:
    enum : HubState::ConnectionId { kFirst = 1, kSecond = 2 };

private Q_SLOTS:
    void listing_data()
    {
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("one printer") << QStringList{QStringLiteral("Laser Printer P1")}
                                     << QByteArray("NAME PS-Office\nDEVICE 1 Laser Printer P1\nEND\n");
        QTest::newRow("two devices") << QStringList{QStringLiteral("Printer"), QStringLiteral("Scanner")}
                                     << QByteArray("NAME PS-Office\nDEVICE 1 Printer\nDEVICE 2 Scanner\nEND\n");
        QTest::newRow("no device") << QStringList{} << QByteArray("NAME PS-Office\nEND\n");
    }
    void listing()
    {
        QFETCH(QStringList, products);
        QFETCH(QByteArray, expected);
        HubState hub(QStringLiteral("PS-Office"), products);
        QCOMPARE(hub.Answer(kFirst, QStringLiteral("10.0.0.1"), "HUB"), expected);
        QCOMPARE(hub.Answer(kFirst, QStringLiteral("10.0.0.1"), "HUB\r"), expected); // a peer that ends lines with CR LF
    }

    void oneUserAtATime()
    {
        HubState hub(QStringLiteral("PS"), {QStringLiteral("Printer")});
        QCOMPARE(hub.Answer(kFirst, QStringLiteral("10.0.0.1"), "USE 1"), QByteArray("OK\n"));
        QCOMPARE(hub.Answer(kSecond, QStringLiteral("10.0.0.2"), "USE 1"), QByteArray("BUSY\n"));
        QCOMPARE(hub.Answer(kFirst, QStringLiteral("10.0.0.1"), "USE 1"), QByteArray("OK\n")); // asking again is harmless
        QCOMPARE(hub.UserOf(1), QStringLiteral("10.0.0.1"));
    }

    void stopEndsOnlyOwnUse()
    {
        HubState hub(QStringLiteral("PS"), {QStringLiteral("Printer")});
        QCOMPARE(hub.Answer(kFirst, QStringLiteral("10.0.0.1"), "USE 1"), QByteArray("OK\n"));
        QCOMPARE(hub.Answer(kSecond, QStringLiteral("10.0.0.2"), "STOP 1"), QByteArray("OK\n"));
        QCOMPARE(hub.UserOf(1), QStringLiteral("10.0.0.1"));
        QCOMPARE(hub.Answer(kFirst, QStringLiteral("10.0.0.1"), "STOP 1"), QByteArray("OK\n"));
        QCOMPARE(hub.UserOf(1), QString());
        QCOMPARE(hub.Answer(kSecond, QStringLiteral("10.0.0.2"), "USE 1"), QByteArray("OK\n"));
    }

    void closedConnectionStopsEveryUse()
    {
        HubState hub(QStringLiteral("PS"), {QStringLiteral("Printer"), QStringLiteral("Scanner")});
        QCOMPARE(hub.Answer(kFirst, QStringLiteral("10.0.0.1"), "USE 1"), QByteArray("OK\n"));
        QCOMPARE(hub.Answer(kFirst, QStringLiteral("10.0.0.1"), "USE 2"), QByteArray("OK\n"));
        hub.ConnectionClosed(kSecond); // someone else leaving changes nothing
        QCOMPARE(hub.UserOf(2), QStringLiteral("10.0.0.1"));
        hub.ConnectionClosed(kFirst);
        QCOMPARE(hub.UserOf(1), QString());
        QCOMPARE(hub.UserOf(2), QString());
    }

    void unknownLinesAreErrors_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("no such device") << QByteArray("USE 2");
        QTest::newRow("device 0") << QByteArray("USE 0");
        QTest::newRow("no number") << QByteArray("USE");
        QTest::newRow("not a number") << QByteArray("STOP one");
        QTest::newRow("unknown command") << QByteArray("LIST");
        QTest::newRow("empty") << QByteArray("");
    }
    void unknownLinesAreErrors()
    {
        QFETCH(QByteArray, line);
        HubState hub(QStringLiteral("PS"), {QStringLiteral("Printer")});
        QCOMPARE(hub.Answer(kFirst, QStringLiteral("10.0.0.1"), line), QByteArray("ERROR\n"));
        QCOMPARE(hub.UserOf(1), QString());
    }
};

QTEST_GUILESS_MAIN(tst_HubState)
#include "tst_HubState.moc"
