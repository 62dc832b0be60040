// What the log makes of text that came from the network, and how it thins out a flood
// of lines of one kind.

#include "core/ZarnLog.h"

#include <QtTest>

class TestZarnLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void peerTextStaysOneHarmlessLine_data();
    void peerTextStaysOneHarmlessLine();
    void longPeerTextIsCut();
    void repeatLimitLetsOneLinePerPeriod();
    void senderRepeatLimitKeepsEachSenderApart();
};

void TestZarnLog::peerTextStaysOneHarmlessLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("logged");
    QTest::newRow("plain") << QByteArray("Success") << "Success";
    QTest::newRow("forged second line") << QByteArray("x\nZarnVirtualUSB-ReplyHandler::HandleLogin-1 Device 10.0.0.9 login success")
                                        << "x\\nZarnVirtualUSB-ReplyHandler::HandleLogin-1 Device 10.0.0.9 login success";
    QTest::newRow("carriage return and tab") << QByteArray("a\rb\tc") << "a\\rb\\tc";
    QTest::newRow("terminal escape") << QByteArray("\x1b[2J\x1b]0;owned\x07") << "\\u001b[2J\\u001b]0;owned\\u0007";
    // A backslash is escaped too, so a peer cannot write what looks like an escape.
    QTest::newRow("backslash") << QByteArray("C:\\n") << "C:\\\\n";
    QTest::newRow("zero and delete") << QByteArray("a\0b\x7f", 4) << "a\\u0000b\\u007f";
    QTest::newRow("C1 control") << QByteArray("\xc2\x9b" "31m") << "\\u009b31m";
    QTest::newRow("right-to-left override") << QByteArray("abc\xe2\x80\xae" "fdp.exe") << "abc\\u202efdp.exe";
    QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8" "b") << "a\\u2028b";
    QTest::newRow("Chinese stays") << QByteArray("打印机") << QStringLiteral("打印机");
}

void TestZarnLog::peerTextStaysOneHarmlessLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, logged);
    QCOMPARE(zarnlog::peerText(bytes), logged);
    QCOMPARE(zarnlog::peerText(QString::fromUtf8(bytes.constData(), bytes.size())), logged);
}

void TestZarnLog::longPeerTextIsCut()
{
    const QByteArray flood(64 * 1024, 'A');
    const QString fromBytes = zarnlog::peerText(flood);
    QCOMPARE(fromBytes, QString(zarnlog::kPeerTextLimit, QLatin1Char('A')) + QStringLiteral("...(65536 bytes in all)"));
    const QString fromText = zarnlog::peerText(QString::fromLatin1(flood));
    QCOMPARE(fromText, QString(zarnlog::kPeerTextLimit, QLatin1Char('A')) + QStringLiteral("...(65536 characters in all)"));
    // Exactly at the limit nothing is cut.
    QCOMPARE(zarnlog::peerText(flood.left(zarnlog::kPeerTextLimit)), QString(zarnlog::kPeerTextLimit, QLatin1Char('A')));
    // Escapes count as one character of the text each; the line stays a few hundred bytes.
    const QString escaped = zarnlog::peerText(QByteArray(10000, '\x1b'));
    QVERIFY(escaped.toUtf8().size() < 6 * zarnlog::kPeerTextLimit + 40);
    QVERIFY(escaped.endsWith(QStringLiteral("...(10000 bytes in all)")));
}

void TestZarnLog::repeatLimitLetsOneLinePerPeriod()
{
    zarnlog::RepeatLimit limit(1000);
    int heldBack = -1;
    QVERIFY(limit.allow(5000, &heldBack));
    QCOMPARE(heldBack, 0);
    for (qint64 t = 5001; t < 6000; t += 10)
        QVERIFY(!limit.allow(t, &heldBack));
    QVERIFY(limit.allow(6000, &heldBack));
    QCOMPARE(heldBack, 100);
    QCOMPARE(zarnlog::RepeatLimit::heldBackNote(heldBack), QStringLiteral(" (100 more held back)"));
    // A quiet while later the next line goes through at once, with nothing held back.
    QVERIFY(limit.allow(60000, &heldBack));
    QCOMPARE(heldBack, 0);
    QCOMPARE(zarnlog::RepeatLimit::heldBackNote(heldBack), QString());
}

void TestZarnLog::senderRepeatLimitKeepsEachSenderApart()
{
    zarnlog::SenderRepeatLimit limit(1000);
    int heldBack = -1;
    QVERIFY(limit.allow(QStringLiteral("10.0.0.1"), 5000, &heldBack));
    for (qint64 t = 5001; t < 5100; ++t)
        QVERIFY(!limit.allow(QStringLiteral("10.0.0.1"), t, &heldBack));
    // Another sender's line is not held back by the first one's flood.
    QVERIFY(limit.allow(QStringLiteral("10.0.0.2"), 5100, &heldBack));
    QCOMPARE(heldBack, 0);
    // Many senders at rest are forgotten; the one with lines held back keeps its count.
    for (int i = 0; i < zarnlog::SenderRepeatLimit::kKeptSenders + 10; ++i)
        limit.allow(QStringLiteral("10.1.%1.%2").arg(i / 256).arg(i % 256), 5200, &heldBack);
    for (int i = 0; i < zarnlog::SenderRepeatLimit::kKeptSenders + 10; ++i)
        limit.allow(QStringLiteral("10.2.%1.%2").arg(i / 256).arg(i % 256), 9000, &heldBack);
    QVERIFY(limit.allow(QStringLiteral("10.0.0.1"), 9500, &heldBack));
    QCOMPARE(heldBack, 99);
}

QTEST_APPLESS_MAIN(TestZarnLog)
#include "tst_ZarnLog.moc"
