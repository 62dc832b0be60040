// Work run in slices through the real event loop: the poll tick, over a real registry
// and ticks, with a host that records the requests. Slices of no time each ask one server.

#include "RecordingTickHost.h"

#include "core/DeviceRegistry.h"
#include "devices/PeriodicTicks.h"
#include "devices/TimeSlices.h"

#include <QMutex>
#include <QtTest>

#include <memory>

class TestTimeSlices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void pollGoesOnInLaterPassesUntilEveryServerIsAsked();
    void tickStartedMeanwhileAsksEachServerOnce();
    void workStartedAnewInsideAStepLeavesTheStepWhole();

private:
    int AskedCount(const QString &ip) const { return int(host->ActionsTo(ip).size()); }
    void StartPoll()
    {
        poll->Start([this](const TimeSlices::OutOfTime &outOfTime) { return ticks->PollTick(outOfTime); },
                    [this](const TimeSlices::OutOfTime &outOfTime) { return ticks->ContinuePoll(outOfTime); });
    }

    const QStringList ips{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.3"),
                          QStringLiteral("10.0.0.4")};
    DeviceRegistry registry;
    QMutex registryLock;
    TimeBarMap timeBars;
    std::unique_ptr<RecordingTickHost> host;
    std::unique_ptr<PeriodicTicks> ticks;
    std::unique_ptr<TimeSlices> poll;
    int slices = 0;
};

void TestTimeSlices::init()
{
    for (auto it = registry.begin(); it != registry.end();)
        it = registry.erase(it);
    for (const QString &ip : ips) {
        DeviceInfo &info = registry.getOrInsert(ip);
        info.ip = ip;
        info.saved = true;
        info.state = Free;
    }
    slices = 0;
    host = std::make_unique<RecordingTickHost>(registryLock);
    ticks = std::make_unique<PeriodicTicks>(registry, registryLock, timeBars, *host);
    poll = std::make_unique<TimeSlices>(0, [this](const std::function<void()> &slice) {
        ++slices;
        slice();
    });
}

void TestTimeSlices::pollGoesOnInLaterPassesUntilEveryServerIsAsked()
{
    StartPoll();
    QCOMPARE(host->sent.size(), std::size_t(1));
    QCOMPARE(slices, 1);
    QTRY_COMPARE(host->sent.size(), std::size_t(ips.size()));
    for (const QString &ip : ips)
        QCOMPARE(AskedCount(ip), 1);
    QCOMPARE(slices, ips.size());
    // Nothing is left queued once every server was asked.
    QTest::qWait(20);
    QCOMPARE(host->sent.size(), std::size_t(ips.size()));
    QCOMPARE(slices, ips.size());
}

void TestTimeSlices::tickStartedMeanwhileAsksEachServerOnce()
{
    StartPoll();
    StartPoll(); // the next tick, before the first one's later slices ran
    QTRY_COMPARE(host->sent.size(), std::size_t(ips.size() + 1));
    QTest::qWait(20);
    QCOMPARE(host->sent.size(), std::size_t(ips.size() + 1));
    QCOMPARE(AskedCount(ips[0]), 2);
    for (const QString &ip : ips.mid(1))
        QCOMPARE(AskedCount(ip), 1);
}

// A step may open a box whose event loop starts the work anew (the next countdown tick
// while an attach waits): the running step must survive that (the sanitizer build sees
// a step that was freed while it ran).
void TestTimeSlices::workStartedAnewInsideAStepLeavesTheStepWhole()
{
    TimeSlices work(0);
    QStringList done;
    const TimeSlices::Step first = [](const TimeSlices::OutOfTime &) { return false; };
    // Captures enough to be held on the heap.
    const QStringList names{QStringLiteral("first rest"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const TimeSlices::Step second = [&done](const TimeSlices::OutOfTime &) {
        done << QStringLiteral("second rest");
        return true;
    };
    const TimeSlices::Step rest = [&work, &done, names, first, second](const TimeSlices::OutOfTime &) {
        work.Start(first, second);
        done << names.first();
        return true;
    };
    work.Start(first, rest);
    QTRY_COMPARE(done, (QStringList{QStringLiteral("first rest"), QStringLiteral("second rest")}));
}

QTEST_MAIN(TestTimeSlices)
#include "tst_TimeSlices.moc"
