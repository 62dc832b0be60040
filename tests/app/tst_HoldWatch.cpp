// What the user is told about this computer's holds, tick by tick.

#include "app/notify/HoldWatch.h"

#include <QtTest>

namespace {

// One tick: the seconds left of the single hold "10.0.0.7", or gone.
struct Tick
{
    int secondsLeft; // kGone: not held
    const char *before; // "release" or "forced" before this tick, or ""
};
constexpr int kGone = -100;

QString Run(HoldWatch &watch, const QList<Tick> &ticks)
{
    QStringList told;
    const QString ip = QStringLiteral("10.0.0.7");
    for (const Tick &tick : ticks) {
        if (qstrcmp(tick.before, "release") == 0)
            watch.ReleasedByUser(ip);
        else if (qstrcmp(tick.before, "forced") == 0)
            told << QStringLiteral("forced")
                    + QString::number(int(watch.ForcedOff(ip, QStringLiteral("PS"), QStringLiteral("by PC-7")).kind));
        std::vector<HoldWatch::Hold> holds;
        if (tick.secondsLeft != kGone)
            holds.push_back({ip, QStringLiteral("PS"), tick.secondsLeft});
        for (const HoldWatch::Event &event : watch.Observe(holds)) {
            if (event.kind == HoldWatch::Event::EndingSoon)
                told << QStringLiteral("soon%1").arg(event.secondsLeft);
            else if (event.kind == HoldWatch::Event::Ended)
                told << QStringLiteral("ended");
        }
    }
    return told.join(QLatin1Char(' '));
}

} // namespace

Q_DECLARE_METATYPE(QList<Tick>)

class TestHoldWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void events_data();
    void events();
};

void TestHoldWatch::events_data()
{
    QTest::addColumn<int>("warnSeconds");
    QTest::addColumn<QList<Tick>>("ticks");
    QTest::addColumn<QString>("told");
    QTest::newRow("warned once, then ended")
        << 60 << QList<Tick>{{120, ""}, {61, ""}, {60, ""}, {59, ""}, {1, ""}, {kGone, ""}} << "soon60 ended";
    QTest::newRow("held with less than the warning time left")
        << 60 << QList<Tick>{{30, ""}, {29, ""}} << "soon30";
    QTest::newRow("extended, warned again")
        << 60 << QList<Tick>{{60, ""}, {500, ""}, {60, ""}} << "soon60 soon60";
    QTest::newRow("given back by the user")
        << 60 << QList<Tick>{{100, ""}, {99, "release"}, {98, ""}, {kGone, ""}} << "";
    QTest::newRow("forced off")
        << 60 << QList<Tick>{{100, ""}, {kGone, "forced"}, {kGone, ""}} << "forced2";
    QTest::newRow("a new hold after a forced one ends with news")
        << 60 << QList<Tick>{{100, ""}, {kGone, "forced"}, {200, ""}, {kGone, ""}} << "forced2 ended";
    QTest::newRow("without a time limit") << 60 << QList<Tick>{{-1, ""}, {-1, ""}, {kGone, ""}} << "ended";
    QTest::newRow("warning off") << 0 << QList<Tick>{{60, ""}, {1, ""}, {kGone, ""}} << "ended";
}

void TestHoldWatch::events()
{
    QFETCH(int, warnSeconds);
    QFETCH(QList<Tick>, ticks);
    QFETCH(QString, told);
    HoldWatch watch;
    watch.SetWarnSeconds(warnSeconds);
    QCOMPARE(Run(watch, ticks), told);
}

QTEST_APPLESS_MAIN(TestHoldWatch)
#include "tst_HoldWatch.moc"
