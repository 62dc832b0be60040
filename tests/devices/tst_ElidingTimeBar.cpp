// A countdown bar too narrow for its text (offscreen): the holder's name is cut, never the
// seconds left.

#include "devices/ElidingStateWidgets.h"

#include <QFontMetrics>
#include <QtTest>

namespace {

const QString kLongName = QStringLiteral("ACCOUNTING-DEPARTMENT-PRINTER-ROOM-SECOND-FLOOR-WEST-1");
const QString kEllipsis(QChar(0x2026));
// Room the bar's frame leaves around its text (as the bar reckons it).
constexpr int kPadding = 8;

} // namespace

class TestElidingTimeBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutsTheNameFirst_data();
    void cutsTheNameFirst();
};

void TestElidingTimeBar::cutsTheNameFirst_data()
{
    QTest::addColumn<QString>("cutFirst");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("roomFor"); // the bar is as wide as this text needs
    QTest::addColumn<QString>("drawnStart"); // what must stay of it at least (a letter may go with rounding)
    QTest::addColumn<QString>("drawnEnd");
    const QString held = kLongName + QStringLiteral(" Occupied:300s");
    QTest::newRow("fits: whole") << kLongName << held << held << held << held;
    QTest::newRow("name cut, seconds whole")
        << kLongName << held << QStringLiteral("ACCOUNTING-DEPART… Occupied:300s") << QStringLiteral("ACCOUNTING-DEPA")
        << kEllipsis + QStringLiteral(" Occupied:300s");
    QTest::newRow("no room for the name: an ellipsis and the seconds")
        << kLongName << held << QStringLiteral("… Occupied:300s") << kEllipsis + QStringLiteral(" Occupied:300s")
        << kEllipsis + QStringLiteral(" Occupied:300s");
    QTest::newRow("the name in the middle (another language)")
        << kLongName << QStringLiteral("<") + kLongName + QStringLiteral("> 300s") << QStringLiteral("<ACCOUNTING…> 300s")
        << QStringLiteral("<ACCOUNTI") << kEllipsis + QStringLiteral("> 300s");
    QTest::newRow("nothing to cut first: cut at the end")
        << QString() << held << QStringLiteral("ACCOUNTING-DEPART…") << QStringLiteral("ACCOUNTING") << kEllipsis;
}

void TestElidingTimeBar::cutsTheNameFirst()
{
    QFETCH(QString, cutFirst);
    QFETCH(QString, text);
    QFETCH(QString, roomFor);
    QFETCH(QString, drawnStart);
    QFETCH(QString, drawnEnd);
    ElidingTimeBar bar;
    bar.setRange(0, 300);
    bar.setValue(300);
    bar.setFormat(text);
    bar.SetCutFirst(cutFirst);
    const QFontMetrics metrics = bar.fontMetrics();
    bar.resize(metrics.horizontalAdvance(roomFor) + kPadding, bar.sizeHint().height());

    const QString drawn = bar.DrawnText();
    QVERIFY2(drawn.startsWith(drawnStart), qPrintable(drawn));
    QVERIFY2(drawn.endsWith(drawnEnd), qPrintable(drawn));
    QVERIFY2(metrics.horizontalAdvance(drawn) <= bar.width() - kPadding, qPrintable(drawn));
    QCOMPARE(bar.IsElided(), drawn != text);
    QCOMPARE(bar.FullText(), text); // readers of the bar get the whole text
}

QTEST_MAIN(TestElidingTimeBar)
#include "tst_ElidingTimeBar.moc"
