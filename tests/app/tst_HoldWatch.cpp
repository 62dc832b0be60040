// What the user is told about this computer's holds, tick by tick.

#include "app/notify/HoldWatch.h"

#include <QtTest>

namespace {

// One tick: the seconds left of the single hold "10.0.0.7", or gone.
struct Tick
{
    // A value of -1 is used in the rows for a hold without a time limit.
    int secondsLeft; // kGone: not held
    const char *before; // "release" or "forced" before this tick, or ""
};
// Must differ from every real value of secondsLeft, including the -1 of an unlimited hold.
constexpr int kGone = -100;

// Plays the ticks against the watch and returns all news in order, joined by blanks, so that a row
// can state it as one text such as "soon60 ended".
QString Run(HoldWatch &watch, const QList<Tick> &ticks)
{
    QStringList told;
    const QString ip = QStringLiteral("10.0.0.7");
    for (const Tick &tick : ticks) {
        // What the user or another computer did goes in before Observe, so that the watch knows
        // the reason when the hold is missing from the list.
        if (qstrcmp(tick.before, "release") == 0)
            watch.ReleasedByUser(ip);
        else if (qstrcmp(tick.before, "forced") == 0)
            told << QStringLiteral("forced")
                    + QString::number(int(watch.ForcedOff(ip, QStringLiteral("PS"), QStringLiteral("by PC-7")).kind));
        std::vector<HoldWatch::Hold> holds;
        // A lost hold is shown by its absence: Observe still runs, with an empty list.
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
    void eachOfManyHoldsToldAlone();
};

void TestHoldWatch::events_data()
{
    QTest::addColumn<int>("warnSeconds");
    QTest::addColumn<QList<Tick>>("ticks");
    QTest::addColumn<QString>("told");
    // With a limit of 60 the tick at 61 is silent and the one at 60 warns. 59 and 1 lie below the
    // limit too but were already warned about.
    QTest::newRow("warned once, then ended")
        << 60 << QList<Tick>{{120, ""}, {61, ""}, {60, ""}, {59, ""}, {1, ""}, {kGone, ""}} << "soon60 ended";
    // The limit is never crossed here; the first sight of the hold at 30 must warn by itself.
    QTest::newRow("held with less than the warning time left")
        << 60 << QList<Tick>{{30, ""}, {29, ""}} << "soon30";
    // Rising to 500 clears the earlier warning, so reaching 60 again is news.
    QTest::newRow("extended, warned again")
        << 60 << QList<Tick>{{60, ""}, {500, ""}, {60, ""}} << "soon60 soon60";
    // The hold is still listed at 98 after the release, so the release has to be remembered until
    // the hold really goes.
    QTest::newRow("given back by the user")
        << 60 << QList<Tick>{{100, ""}, {99, "release"}, {98, ""}, {kGone, ""}} << "";
    // The 2 is the number of the event kind that ForcedOff returns. The empty ticks after it must
    // not add "ended" for the same loss.
    QTest::newRow("forced off")
        << 60 << QList<Tick>{{100, ""}, {kGone, "forced"}, {kGone, ""}} << "forced2";
    // Being forced off silences one loss only. The hold seen again at 200 is a new one, and its
    // end is told.
    QTest::newRow("a new hold after a forced one ends with news")
        << 60 << QList<Tick>{{100, ""}, {kGone, "forced"}, {200, ""}, {kGone, ""}} << "forced2 ended";
    // -1 is below 60 as a number but must not be taken for a hold about to end.
    QTest::newRow("without a time limit") << 60 << QList<Tick>{{-1, ""}, {-1, ""}, {kGone, ""}} << "ended";
    // A warning time of 0 switches the warning off, even with 1 second left; the end is still
    // told.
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

// Among many holds, in any order: only the one that nears its end is warned about, and
// only the ones that went are told as ended, each once, by the name they last had.
void TestHoldWatch::eachOfManyHoldsToldAlone()
{
    HoldWatch watch;
    watch.SetWarnSeconds(60);
    const auto hold = [](int i, int secondsLeft, const char *name = "PS") {
        return HoldWatch::Hold{QStringLiteral("10.0.0.%1").arg(i), QString::fromLatin1(name), secondsLeft};
    };
    const auto told = [](const std::vector<HoldWatch::Event> &events) {
        QStringList lines;
        for (const HoldWatch::Event &event : events)
            lines << QStringLiteral("%1 %2 %3").arg(int(event.kind)).arg(event.ip, event.name);
        return lines;
    };
    std::vector<HoldWatch::Hold> holds;
    for (int i : {7, 3, 12, 25, 1})
        holds.push_back(hold(i, 500));
    holds.push_back(hold(12, 500, "PS-renamed")); // told twice: the last name counts
    QVERIFY(watch.Observe(holds).empty());

    // Address 12 is gone and 7 has dropped to 40, while the rest only changed places. In the
    // expected lines the leading 0 is EndingSoon and 1 is Ended.
    holds = {hold(25, 500), hold(1, 500), hold(7, 40), hold(3, 500)};
    QCOMPARE(told(watch.Observe(holds)), (QStringList{QStringLiteral("0 10.0.0.7 PS"),
                                                      QStringLiteral("1 10.0.0.12 PS-renamed")}));
    holds = {hold(1, 500), hold(7, 39)};
    // 25 comes before 3, which fits both the order of the previous list and the order of the
    // addresses as text, but not their order as numbers.
    QCOMPARE(told(watch.Observe(holds)), (QStringList{QStringLiteral("1 10.0.0.25 PS"),
                                                      QStringLiteral("1 10.0.0.3 PS")}));
    QVERIFY(watch.Observe(holds).empty());
}

QTEST_APPLESS_MAIN(TestHoldWatch)
#include "tst_HoldWatch.moc"
