// Seconds as a clock shows them.

#include "devices/DurationText.h"

#include <QtTest>

// Checks MinutesSeconds against literal clock texts, one data row per case: seconds always take
// two digits, and a negative count reads as zero.
class TestDurationText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void minutesSeconds_data();
    void minutesSeconds();
};

void TestDurationText::minutesSeconds_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("under a minute") << 59 << "0:59";
    QTest::newRow("a minute") << 60 << "1:00";
    QTest::newRow("default time") << 500 << "8:20";
    QTest::newRow("just under an hour") << 3599 << "59:59";
    // 6000 = 1 * 3600 + 40 * 60 + 0, so an hours part appears and the minutes start again from it.
    QTest::newRow("the longest time") << 6000 << "1:40:00";
    QTest::newRow("negative") << -5 << "0:00";
}

void TestDurationText::minutesSeconds()
{
    QFETCH(int, seconds);
    QFETCH(QString, expected);
    QCOMPARE(MinutesSeconds(seconds), expected);
}

QTEST_APPLESS_MAIN(TestDurationText)
#include "tst_DurationText.moc"
