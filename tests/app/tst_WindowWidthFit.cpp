// When the main window grows for its table's texts, and when it keeps the user's width.

#include "app/WindowWidthFit.h"

#include <QtTest>

class TestWindowWidthFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextWidth_data();
    void nextWidth();
    void metNeedIsNotPressedAgain();
};

void TestWindowWidthFit::nextWidth_data()
{
    QTest::addColumn<int>("tableNeeds");
    QTest::addColumn<int>("tableHas");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("screenRoom");
    QTest::addColumn<int>("expected");
    QTest::newRow("fits already") << 500 << 620 << 648 << 1900 << 648;
    QTest::newRow("exactly fits") << 620 << 620 << 648 << 1900 << 648;
    QTest::newRow("grows by the missing width") << 700 << 620 << 648 << 1900 << 728;
    QTest::newRow("stops at two thirds of the screen") << 3000 << 620 << 648 << 1200 << 800;
    QTest::newRow("grows up to two thirds") << 1400 << 620 << 648 << 1920 << 1280;
    QTest::newRow("never shrinks for a small screen") << 3000 << 620 << 648 << 500 << 648;
    QTest::newRow("a wider window than that stays") << 3000 << 1300 << 1328 << 1920 << 1328;
}

void TestWindowWidthFit::nextWidth()
{
    QFETCH(int, tableNeeds);
    QFETCH(int, tableHas);
    QFETCH(int, windowWidth);
    QFETCH(int, screenRoom);
    QFETCH(int, expected);
    WindowWidthFit fit;
    QCOMPARE(fit.NextWidth(tableNeeds, tableHas, windowWidth, screenRoom), expected);
}

void TestWindowWidthFit::metNeedIsNotPressedAgain()
{
    WindowWidthFit fit;
    QCOMPARE(fit.NextWidth(700, 620, 648, 1900), 728);
    // The user narrowed the window to 500: the same need leaves it so.
    QCOMPARE(fit.NextWidth(700, 472, 500, 1900), 500);
    // A longer text than ever before grows it again.
    QCOMPARE(fit.NextWidth(760, 472, 500, 1900), 788);
}

QTEST_APPLESS_MAIN(TestWindowWidthFit)
#include "tst_WindowWidthFit.moc"
