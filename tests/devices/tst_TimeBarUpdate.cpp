// A countdown step on a shown bar: the new text and value, painted with the next
// ordinary update rather than at once, and the width change reported.

#include "core/DeviceInfo.h"
#include "devices/ElidingStateWidgets.h"
#include "devices/OccupancyTexts.h"
#include "devices/TimeBarUpdate.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

class PaintCountingBar : public QProgressBar
{
public:
    int paints = 0;

    // Shows the bar with `text` at `value` and waits until it has been painted once.
    bool ShowPainted(const QString &text, int value)
    {
        setRange(0, 100);
        setValue(value);
        setFormat(text);
        show();
        return QTest::qWaitForWindowExposed(this) && QTest::qWaitFor([this] { return paints > 0; });
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        QProgressBar::paintEvent(event);
    }
};

} // namespace

class TestTimeBarUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepIsPaintedLaterNotAtOnce();
    void widthChangeIsReported_data();
    void widthChangeIsReported();
    void unchangedBarIsLeftAlone();
    void stepKeepsRangeAndSignalsOnce_data();
    void stepKeepsRangeAndSignalsOnce();
    void barMeasuresItsTextAgainAfterAFontChange();
    void countdownStepOutOfSightOnlyCounts_data();
    void countdownStepOutOfSightOnlyCounts();
};

void TestTimeBarUpdate::stepIsPaintedLaterNotAtOnce()
{
    PaintCountingBar bar;
    QVERIFY(bar.ShowPainted(QStringLiteral("Occupied:100s"), 100));
    const int paintsBefore = bar.paints;

    UpdateTimeBar(&bar, QStringLiteral("Occupied:50s"), 50);
    QCOMPARE(bar.value(), 50);
    QCOMPARE(bar.format(), QStringLiteral("Occupied:50s"));
    QCOMPARE(bar.paints, paintsBefore);
    QTRY_VERIFY(bar.paints > paintsBefore);
}

void TestTimeBarUpdate::widthChangeIsReported_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("changed");
    QTest::newRow("one digit fewer") << QStringLiteral("Occupied:10s") << QStringLiteral("Occupied:9s") << true;
    QTest::newRow("digits of one width") << QStringLiteral("Occupied:58s") << QStringLiteral("Occupied:57s") << false;
    QTest::newRow("another text") << QStringLiteral("Occupied:5s") << QStringLiteral("PC-7 Occupied:5s") << true;
}

void TestTimeBarUpdate::widthChangeIsReported()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, changed);
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(60);
    bar.setFormat(before);
    QCOMPARE(UpdateTimeBar(&bar, after, 59), changed);
    QCOMPARE(bar.format(), after);
    QCOMPARE(bar.value(), 59);
    QVERIFY(bar.updatesEnabled());
}

void TestTimeBarUpdate::unchangedBarIsLeftAlone()
{
    PaintCountingBar bar;
    QVERIFY(bar.ShowPainted(QStringLiteral("Occupied"), 40));
    const int paintsBefore = bar.paints;
    QVERIFY(!UpdateTimeBar(&bar, QStringLiteral("Occupied"), 40));
    QTest::qWait(50);
    QCOMPARE(bar.paints, paintsBefore);
}

// The step takes the value as QProgressBar::setValue would: within the range once, with
// one change signal; outside it not at all; the range is the same afterwards.
void TestTimeBarUpdate::stepKeepsRangeAndSignalsOnce_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    QTest::newRow("within") << 0 << 100 << 59 << 59;
    QTest::newRow("at the start of the range") << 0 << 100 << 0 << 0;
    QTest::newRow("beyond the range") << 0 << 100 << 150 << 60;
    QTest::newRow("below the range") << 10 << 100 << 5 << 60;
    QTest::newRow("busy indicator keeps any value") << 0 << 0 << -5 << -5;
}

void TestTimeBarUpdate::stepKeepsRangeAndSignalsOnce()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, expected);
    QProgressBar bar;
    bar.setRange(minimum, maximum);
    bar.setValue(60);
    bar.setFormat(QStringLiteral("Occupied:60s"));
    QSignalSpy changes(&bar, &QProgressBar::valueChanged);
    UpdateTimeBar(&bar, QStringLiteral("Occupied:%1s").arg(step), step);
    QCOMPARE(bar.value(), expected);
    QCOMPARE(bar.minimum(), minimum);
    QCOMPARE(bar.maximum(), maximum);
    QCOMPARE(changes.count(), expected == 60 ? 0 : 1);
    if (!changes.isEmpty())
        QCOMPARE(changes.first().first().toInt(), expected);
}

// The bar keeps its text's width between steps; a larger font must not leave it judged
// by the old width.
void TestTimeBarUpdate::barMeasuresItsTextAgainAfterAFontChange()
{
    ElidingTimeBar bar;
    bar.setRange(0, 100);
    bar.setValue(50);
    bar.setFormat(QStringLiteral("Occupied:50s"));
    bar.resize(bar.sizeHint());
    QVERIFY(!bar.IsElided());
    QCOMPARE(bar.text(), QStringLiteral("Occupied:50s"));

    QFont larger = bar.font();
    larger.setPixelSize(QFontInfo(bar.font()).pixelSize() * 3);
    bar.setFont(larger);
    QVERIFY(bar.IsElided());
    QVERIFY(bar.DrawnText() != QStringLiteral("Occupied:50s"));
    QVERIFY(bar.sizeHint().width() > bar.width());
}

void TestTimeBarUpdate::countdownStepOutOfSightOnlyCounts_data()
{
    QTest::addColumn<bool>("cellShown");
    QTest::newRow("cell shown: redrawn") << true;
    QTest::newRow("cell hidden: only counts") << false;
}

// Whichever way a step goes, the count reads the same; only a bar in sight gets its text,
// and one out of sight asks for it once it is shown.
void TestTimeBarUpdate::countdownStepOutOfSightOnlyCounts()
{
    QFETCH(bool, cellShown);
    QWidget cell;
    auto *bar = new ElidingTimeBar(&cell);
    bar->setRange(0, 100);
    bar->setValue(100);
    bar->setFormat(QStringLiteral("Occupied:100s"));
    cell.setVisible(cellShown);
    QSignalSpy textWanted(bar, &ElidingTimeBar::TextWanted);
    DeviceInfo info;
    info.state = OccupiedBySelf;
    const OccupancyTexts texts;

    StepCountdown(bar, 99, texts, info);
    StepCountdown(bar, 98, texts, info);
    QCOMPARE(TimeBarCount(bar), 98);
    QCOMPARE(bar->format(), cellShown ? QStringLiteral("Occupied:98s") : QStringLiteral("Occupied:100s"));

    cell.show();
    QCOMPARE(textWanted.count(), cellShown ? 0 : 1);
    QCOMPARE(TimeBarCount(bar), 98);
    QCOMPARE(static_cast<QProgressBar *>(bar)->value(), 98); // in sight again, the value is the count
}

QTEST_MAIN(TestTimeBarUpdate)
#include "tst_TimeBarUpdate.moc"
