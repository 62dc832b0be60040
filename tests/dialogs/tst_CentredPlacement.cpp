// Where a dialog opens over its window, and that it stays on the window's screen.

#include "dialogs/CentredPlacement.h"

#include <QtTest>

// Feeds each row's window rectangle and dialog size to CentredPosition and compares the returned
// top-left corner, with no widgets involved.
class TestCentredPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void position_data();
    void position();
};

void TestCentredPlacement::position_data()
{
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("expected");
    // Screen 0,0 1920x1040 in every case.
    QTest::newRow("centred") << QRect(100, 100, 648, 288) << QSize(288, 186) << QPoint(280, 151);
    // Centring gives x = -500 + (648 - 288) / 2 = -320, which is pulled in to 0.
    QTest::newRow("window near the left edge") << QRect(-500, 100, 648, 288) << QSize(288, 186) << QPoint(0, 151);
    // Centred y would be 950 + 51 = 1001; the lowest that fits is 1040 - 186 = 854.
    QTest::newRow("window past the bottom") << QRect(600, 950, 648, 288) << QSize(288, 186) << QPoint(780, 854);
    // Neither edge can fit, so the top-left corner must win over the bottom-right.
    QTest::newRow("dialog larger than the screen") << QRect(0, 0, 648, 288) << QSize(2500, 1200) << QPoint(0, 0);
}

void TestCentredPlacement::position()
{
    QFETCH(QRect, anchor);
    QFETCH(QSize, dialog);
    QFETCH(QPoint, expected);
    QCOMPARE(CentredPosition(anchor, dialog, QRect(0, 0, 1920, 1040)), expected);
}

QTEST_APPLESS_MAIN(TestCentredPlacement)
#include "tst_CentredPlacement.moc"
