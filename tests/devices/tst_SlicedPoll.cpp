// The poll tick run in slices through the real event loop, over a real registry and
// ticks, with a host that records the requests. Slices of no time each ask one server.

#include "RecordingTickHost.h"

#include "core/DeviceRegistry.h"
#include "devices/PeriodicTicks.h"
#include "devices/SlicedPoll.h"

#include <QMutex>
#include <QtTest>

#include <memory>

class TestSlicedPoll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void pollGoesOnInLaterPassesUntilEveryServerIsAsked();
    void tickStartedMeanwhileAsksEachServerOnce();

private:
    int AskedCount(const QString &ip) const { return int(host->ActionsTo(ip).size()); }

    const QStringList ips{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.3"),
                          QStringLiteral("10.0.0.4")};
    DeviceRegistry registry;
    QMutex registryLock;
    TimeBarMap timeBars;
    std::unique_ptr<RecordingTickHost> host;
    std::unique_ptr<PeriodicTicks> ticks;
    std::unique_ptr<SlicedPoll> poll;
    int slices = 0;
};

void TestSlicedPoll::init()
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
    poll = std::make_unique<SlicedPoll>(*ticks, [this](const std::function<void()> &slice) {
        ++slices;
        slice();
    }, 0);
}

void TestSlicedPoll::pollGoesOnInLaterPassesUntilEveryServerIsAsked()
{
    poll->Start();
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

void TestSlicedPoll::tickStartedMeanwhileAsksEachServerOnce()
{
    poll->Start();
    poll->Start(); // the next tick, before the first one's later slices ran
    QTRY_COMPARE(host->sent.size(), std::size_t(ips.size() + 1));
    QTest::qWait(20);
    QCOMPARE(host->sent.size(), std::size_t(ips.size() + 1));
    QCOMPARE(AskedCount(ips[0]), 2);
    for (const QString &ip : ips.mid(1))
        QCOMPARE(AskedCount(ip), 1);
}

QTEST_MAIN(TestSlicedPoll)
#include "tst_SlicedPoll.moc"
