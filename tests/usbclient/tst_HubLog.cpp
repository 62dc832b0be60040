// The client's log of a hub: whatever the hub sends, a line of it cannot forge log lines or
// terminal codes, stays short, and a flood is written as a few lines a second with a count.

#include "tests/support/LogRecorder.h"
#include "usbclient/client/HubLog.h"

#include <QtTest>

// Checks how bytes from a hub become log text and how many such lines are written. The first test
// compares the pure conversion row by row. The second sends a burst through a HubLog and reads the
// result back from a recorder, which has to exist before the first line is logged.
class HubLogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printable_data();
    void printable();
    void floodWrittenAsAFewLinesWithACount();
};

void HubLogTest::printable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray("NAME PS-1") << "NAME PS-1";
    QTest::newRow("forged line") << QByteArray("OK\nvhui: hub 10.0.0.1 -> END") << "OK\\x0avhui: hub 10.0.0.1 -> END";
    QTest::newRow("terminal codes") << QByteArray("\x1b[2J\r\t") << "\\x1b[2J\\x0d\\x09";
    // The explicit length keeps the bytes after the zero. The last two would be one character in
    // UTF-8 but are escaped one by one.
    QTest::newRow("zero and high bytes") << QByteArray("a\0\xff\xc3\xa9", 5) << "a\\x00\\xff\\xc3\\xa9";
    // The input is the four characters \x41, not the letter A. Escaping the backslash itself keeps
    // them apart from an escape made by the log.
    QTest::newRow("backslash stays unambiguous") << QByteArray("\\x41") << "\\x5cx41";
    QTest::newRow("cut") << QByteArray(HubLog::kMaxLoggedBytes + 55, 'y')
                         << QString(HubLog::kMaxLoggedBytes, QLatin1Char('y')) + QStringLiteral("... (55 more bytes)");
}

void HubLogTest::printable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(HubLog::Printable(bytes), text);
}

void HubLogTest::floodWrittenAsAFewLinesWithACount()
{
    LogRecorder recorder;
    HubLog log(QStringLiteral("10.0.0.9"));
    for (int i = 0; i < 1000; ++i)
        log.Received("FLOOD " + QByteArray::number(i));
    QCOMPARE(recorder.Count(QStringLiteral("hub 10.0.0.9 -> FLOOD")), HubLog::kLinesPerSecond);

    // Longer than the one-second window, so that the next line is allowed again.
    QTest::qWait(1100);
    // The first line after the flood brings out the count of dropped lines before itself, hence
    // the two extra lines expected below.
    log.Note(QStringLiteral("<- HUB"));
    const QStringList lines = recorder.Lines();
    QCOMPARE(lines.size(), HubLog::kLinesPerSecond + 2);
    QVERIFY2(lines.at(lines.size() - 2).endsWith(QStringLiteral("hub 10.0.0.9 (%1 lines not logged)").arg(1000 - HubLog::kLinesPerSecond)),
             qPrintable(lines.at(lines.size() - 2)));
    QVERIFY(lines.last().endsWith(QLatin1String("hub 10.0.0.9 <- HUB")));
}

QTEST_GUILESS_MAIN(HubLogTest)
#include "tst_HubLog.moc"
