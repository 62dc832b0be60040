// A bar text put together from its cut pattern reads as QString::arg makes it, for
// every shape a translation may give the pattern.

#include "devices/OccupancyTexts.h"

#include <QtTest>

// Fills each pattern twice, once through OccupancyTexts::Pattern and once through QString::arg,
// and compares the results. The rows therefore carry no expected text, and a new pattern shape
// needs only a new row.
class TestOccupancyTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filledPatternReadsAsArgMakesIt_data();
    void filledPatternReadsAsArgMakesIt();
};

void TestOccupancyTexts::filledPatternReadsAsArgMakesIt_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("argumentCount");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    const QString name = QStringLiteral("PC-7");
    const QString seconds = QStringLiteral("59");
    QTest::newRow("English, two") << "%1 Occupied:%2s" << 2 << name << seconds;
    QTest::newRow("Chinese, two") << QStringLiteral("%1 占用中:%2秒") << 2 << name << seconds;
    QTest::newRow("arguments the other way round") << "%2 s left, %1" << 2 << name << seconds;
    // Arguments go by the rank of the placeholder numbers, not their values: %3 takes the first
    // and %7 the second, giving "PC-7 by 59".
    QTest::newRow("numbers not in a row") << "%3 by %7" << 2 << name << seconds;
    QTest::newRow("one argument") << "Occupied:%1s" << 1 << seconds << QString();
    QTest::newRow("the argument twice") << "%1/%1" << 1 << seconds << QString();
    QTest::newRow("pattern without arguments") << "Occupied" << 1 << seconds << QString();
    QTest::newRow("second argument missing") << "%1 Occupied" << 2 << name << seconds;
    QTest::newRow("argument at both ends") << "%1%2" << 2 << name << seconds;
    // Inserted text must not be scanned again: the result is "%2 %1 Occupied:%1s". Chained
    // one-argument arg calls would replace inside the name.
    QTest::newRow("arguments that read as placeholders") << "%1 Occupied:%2s" << 2 << "%2 %1" << "%1";
    QTest::newRow("empty arguments") << "%1 Occupied:%2s" << 2 << QString() << QString();
    QTest::newRow("a percent sign that is no placeholder") << "100% %1, %x" << 1 << name << QString();
    // U+FDD0 is a Unicode noncharacter; in a pattern it has to come through as ordinary text.
    QTest::newRow("pattern holding a marker character")
        << QString(QChar(0xFDD0)) + QStringLiteral(" %1 %2") << 2 << name << seconds;
}

void TestOccupancyTexts::filledPatternReadsAsArgMakesIt()
{
    QFETCH(QString, pattern);
    QFETCH(int, argumentCount);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Rows with one argument leave second empty; Fill still receives it, and it must not show in
    // the text.
    const QString expected = argumentCount == 1 ? pattern.arg(first) : pattern.arg(first, second);
    QCOMPARE(OccupancyTexts::Pattern(pattern, argumentCount).Fill(first, second), expected);
}

QTEST_APPLESS_MAIN(TestOccupancyTexts)
#include "tst_OccupancyTexts.moc"
