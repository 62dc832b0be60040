// A row's tooltip: which server, and who holds its device for how long yet.

#include "devices/RowToolTip.h"

#include <QtTest>

// Checks the whole tooltip text that RowToolTip() builds from a device record and the row's count,
// so a missing or an extra line fails as surely as a wrong word. Qt Test runs text() and
// printQueueLine() once for each row of the table that the matching _data() function fills. Both
// build a new DeviceInfo for their row, so no row depends on another.
class TestRowToolTip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void text_data();
    void text();
    void printQueueLine_data();
    void printQueueLine();
};

void TestRowToolTip::text_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<bool>("unlimited");
    QTest::addColumn<QString>("expected");
    // The rows below expect these two lines first and add at most one line to them.
    const QString server = QStringLiteral("Server: PS-Accounts\nAddress: 10.0.0.7");
    QTest::newRow("free") << int(Free) << QString() << -1 << false << server;
    QTest::newRow("free with its MAC") << int(Free) << QStringLiteral("00:11:22:33:44:55") << -1 << false
                                       << server + QStringLiteral("\nMAC address: 00:11:22:33:44:55");
    // 90 seconds read 1:30 and 5 read 0:05; the hours appear in the row with 3600, as 1:00:00.
    QTest::newRow("held here") << int(OccupiedBySelf) << QString() << 90 << false
                               << server + QStringLiteral("\nHeld by this computer with 1:30 left");
    QTest::newRow("held here, last seconds") << int(OccupiedBySelf) << QString() << 5 << false
                                             << server + QStringLiteral("\nHeld by this computer with 0:05 left");
    // 0 is still a known count and is shown; -1 means not known and reads as no time limit.
    QTest::newRow("held here, count at its end") << int(OccupiedBySelf) << QString() << 0 << false
                                                 << server + QStringLiteral("\nHeld by this computer with 0:00 left");
    // The flag wins over the count: 100 seconds are given and none are shown.
    QTest::newRow("held here without limit") << int(OccupiedBySelf) << QString() << 100 << true
                                             << server + QStringLiteral("\nHeld by this computer without a time limit");
    QTest::newRow("held here, count not known") << int(OccupiedBySelf) << QString() << -1 << false
                                                << server + QStringLiteral("\nHeld by this computer without a time limit");
    QTest::newRow("held by another") << int(OccupiedByOther) << QString() << 3600 << false
                                     << server + QStringLiteral("\nHeld by PC-ACCOUNTS (10.0.0.9) with 1:00:00 left");
    QTest::newRow("held by another without limit")
        << int(OccupiedByOther) << QString() << 100 << true
        << server + QStringLiteral("\nHeld by PC-ACCOUNTS (10.0.0.9) without a time limit");
    // A busy server gets no holder line, though a count and a holder are set.
    QTest::newRow("busy") << int(Busy) << QString() << 30 << false << server;
}

void TestRowToolTip::text()
{
    QFETCH(int, state);
    QFETCH(QString, mac);
    QFETCH(int, secondsLeft);
    QFETCH(bool, unlimited);
    QFETCH(QString, expected);
    DeviceInfo info;
    info.device = QStringLiteral("PS-Accounts");
    info.ip = QStringLiteral("10.0.0.7");
    info.mac = mac;
    info.state = state;
    info.remainTime = QStringLiteral("120"); // the server's last count: the row's own count is the one shown
    // Set whatever the state is, so the free and busy rows also prove that the holder is left out
    // there.
    info.occupiedCpuName = QStringLiteral("PC-ACCOUNTS");
    info.occupiedIp = QStringLiteral("10.0.0.9");
    info.selfUnlimited = info.otherUnlimited = unlimited;
    QCOMPARE(RowToolTip(info, secondsLeft), expected);
}

void TestRowToolTip::printQueueLine_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("expected");
    const QString server = QStringLiteral("Server: PS-Accounts\nAddress: 10.0.0.7");
    QTest::newRow("not linked") << QString() << false << server;
    QTest::newRow("linked") << QStringLiteral("Accounts") << false << server + QStringLiteral("\nPrint queue: Accounts");
    QTest::newRow("linked queue gone") << QStringLiteral("Accounts") << true
                                       << server + QStringLiteral("\nPrint queue: Accounts (missing)");
}

void TestRowToolTip::printQueueLine()
{
    QFETCH(QString, queue);
    QFETCH(bool, missing);
    DeviceInfo info;
    info.device = QStringLiteral("PS-Accounts");
    info.ip = QStringLiteral("10.0.0.7");
    // Free with a count of -1 gives no holder line, so the queue line is the one thing that
    // varies.
    info.state = Free;
    info.printQueue = queue;
    info.printQueueMissing = missing;
    // QTEST fetches the "expected" column itself.
    QTEST(RowToolTip(info, -1), "expected");
}

QTEST_APPLESS_MAIN(TestRowToolTip)
#include "tst_RowToolTip.moc"
