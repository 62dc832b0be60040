// The poll and countdown ticks driven directly, over a real registry, lock
// and device table (offscreen), with a host that records the requests.

#include "RecordingTickHost.h"

#include "core/DeviceRegistry.h"
#include "devices/DeviceTableView.h"
#include "devices/PeriodicTicks.h"
#include "devices/TimeBarUpdate.h"
#include "core/ActionCode.h"

#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

using Actions = std::vector<int>;

class TestPeriodicTicks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // poll tick
    void silentServerIsLoggedInAgainEveryTwoTicks();
    void answeredQueriesNeverTriggerLogin();
    void pollPauseEndsTheTick();
    void unsavedRecordsAreNeverPolled();
    void requestsAreSentUnderTheLock();
    void pollSkipsWhileLockIsHeld();
    void slicedPollGoesOnWhereItStopped();
    void ticksCutShortStillAskEveryServer();

    // countdown tick
    void selfCountdownEndsInRepeatedDisconnect();
    void attachIsRetriedUntilItSucceeds();
    void selfUnlimitedNeverEnds();
    void otherCountdownRestsAtZero();
    void otherUnlimitedNeverForces();
    void countdownSpeaksTheLanguageOfTheMoment_data();
    void countdownSpeaksTheLanguageOfTheMoment();
    void forceDisconnectOnlyBetweenMinusNineAndMinusTwo_data();
    void forceDisconnectOnlyBetweenMinusNineAndMinusTwo();
    void columnsResizeOnlyWhenATextWidthChanges_data();
    void columnsResizeOnlyWhenATextWidthChanges();
    void eachBarStepsOnceWithItsOwnRecord();
    void erasedRecordLosesItsEntry();
    void recordLeavingOccupancyLosesItsEntry();
    void barOfRemovedRowIsDropped();
    void tickDuringAttachIsIgnored();
    void attachingPastTheTickTimeGoesOnInSlices();
    void recordErasedDuringAttachIsLeftAlone();

private:
    DeviceInfo &Saved(const QString &ip);
    // Four saved servers, free, in address order.
    QStringList FreeServers();
    // A row for ip showing state with remainTime; its bar enters the bar map.
    DeviceInfo &OccupiedRow(const QString &ip, int state, const QString &remainTime);
    QProgressBar *Bar(const QString &ip) const { return timeBars.at(ip).data(); }

    DeviceRegistry registry;
    QMutex registryLock;
    TimeBarMap timeBars;
    std::unique_ptr<QTableWidget> table;
    std::unique_ptr<DeviceTableView> view;
    std::unique_ptr<RecordingTickHost> host;
    std::unique_ptr<PeriodicTicks> ticks;
};

void TestPeriodicTicks::init()
{
    RegisterDeviceMetaTypes();
    for (auto it = registry.begin(); it != registry.end();)
        it = registry.erase(it);
    timeBars.clear();
    table = std::make_unique<QTableWidget>();
    view = std::make_unique<DeviceTableView>(table.get(), timeBars, DeviceTableView::RowConnector());
    view->Configure();
    host = std::make_unique<RecordingTickHost>(registryLock);
    host->view = view.get();
    ticks = std::make_unique<PeriodicTicks>(registry, registryLock, timeBars, *host);
}

void TestPeriodicTicks::cleanup()
{
    ticks.reset();
    view.reset();
    table.reset();
    host.reset();
}

DeviceInfo &TestPeriodicTicks::Saved(const QString &ip)
{
    DeviceInfo &info = registry.getOrInsert(ip);
    info.ip = ip;
    info.saved = true;
    return info;
}

QStringList TestPeriodicTicks::FreeServers()
{
    const QStringList ips{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.3"),
                          QStringLiteral("10.0.0.4")};
    for (const QString &ip : ips)
        Saved(ip).state = Free;
    return ips;
}

DeviceInfo &TestPeriodicTicks::OccupiedRow(const QString &ip, int state, const QString &remainTime)
{
    DeviceInfo &info = Saved(ip);
    view->AddDeviceToTable(&info);
    info.state = state;
    info.remainTime = remainTime;
    info.occupiedCpuName = QStringLiteral("PC-7");
    info.refreshRow = true;
    view->UpdateDeviceToTable(ip);
    return info;
}

void TestPeriodicTicks::countdownSpeaksTheLanguageOfTheMoment_data()
{
    QTest::addColumn<QString>("translation"); // empty: English, the texts' own language
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("remainTime");
    QTest::addColumn<QString>("barText");
    const QString chinese = QStringLiteral(":/ZarnVirtualUSB/zarnvirtualusb_zh.qm");
    QTest::newRow("English, held here") << QString() << int(OccupiedBySelf) << "80" << "Occupied:79s";
    QTest::newRow("English, held by another") << QString() << int(OccupiedByOther) << "80" << "PC-7 Occupied:79s";
    QTest::newRow("Chinese, held here") << chinese << int(OccupiedBySelf) << "80" << QStringLiteral("占用中:79s");
    QTest::newRow("Chinese, held by another")
        << chinese << int(OccupiedByOther) << "80" << QStringLiteral("PC-7 占用中: 79s");
    QTest::newRow("Chinese, held here without limit") << chinese << int(OccupiedBySelf) << "-1" << QStringLiteral("占用中");
    QTest::newRow("Chinese, held by another without limit")
        << chinese << int(OccupiedByOther) << "-1" << QStringLiteral("PC-7 占用中");
}

// The row was drawn in English; the language chosen since is the one every tick writes.
void TestPeriodicTicks::countdownSpeaksTheLanguageOfTheMoment()
{
    QFETCH(QString, translation);
    QFETCH(int, state);
    QFETCH(QString, remainTime);
    QFETCH(QString, barText);
    const QString ip = QStringLiteral("10.0.0.60");
    DeviceInfo &info = Saved(ip);
    info.selfUnlimited = state == OccupiedBySelf && remainTime == QLatin1String("-1");
    info.otherUnlimited = state == OccupiedByOther && remainTime == QLatin1String("-1");
    info.attached = true;
    OccupiedRow(ip, state, remainTime);

    QTranslator translator;
    if (!translation.isEmpty()) {
        QVERIFY(translator.load(translation));
        QCoreApplication::installTranslator(&translator);
    }
    ticks->CountdownTick();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(Bar(ip)->format(), barText);
}

void TestPeriodicTicks::silentServerIsLoggedInAgainEveryTwoTicks()
{
    const QString ip = QStringLiteral("10.0.0.5");
    DeviceInfo &info = Saved(ip);
    view->AddDeviceToTable(&info);
    info.state = Free;

    ticks->PollTick();
    QCOMPARE(host->ActionsTo(ip), (Actions{QueryState}));
    QVERIFY(info.awaitingReply);
    QCOMPARE(info.missedPolls, 0);

    ticks->PollTick();
    QCOMPARE(host->ActionsTo(ip), (Actions{QueryState, QueryState}));
    QCOMPARE(info.missedPolls, 1);
    QCOMPARE(info.state, qint32(Free));
    QVERIFY(host->redraws.isEmpty());

    ticks->PollTick();
    QCOMPARE(host->ActionsTo(ip), (Actions{QueryState, QueryState, Login, QueryState}));
    QCOMPARE(info.state, qint32(Offline));
    QVERIFY(info.refreshRow);
    QCOMPARE(info.missedPolls, 0);
    QVERIFY(info.awaitingReply);
    QCOMPARE(host->redraws, QStringList{ip});
    QCOMPARE(view->StateLabelAt(0)->text(), QStringLiteral("Offline"));

    // And again two ticks later while the server stays silent.
    host->Clear();
    ticks->PollTick();
    ticks->PollTick();
    QCOMPARE(host->ActionsTo(ip), (Actions{QueryState, Login, QueryState}));
}

void TestPeriodicTicks::answeredQueriesNeverTriggerLogin()
{
    const QString ip = QStringLiteral("10.0.0.6");
    DeviceInfo &info = Saved(ip);
    for (int tick = 0; tick < 5; ++tick) {
        ticks->PollTick();
        info.awaitingReply = false; // what a state reply does
    }
    QCOMPARE(host->ActionsTo(ip), Actions(5, QueryState));
    QCOMPARE(info.missedPolls, 0);
}

void TestPeriodicTicks::pollPauseEndsTheTick()
{
    const QString before = QStringLiteral("10.0.0.1");
    const QString paused = QStringLiteral("10.0.0.2");
    const QString after = QStringLiteral("10.0.0.3");
    DeviceInfo &first = Saved(before);
    DeviceInfo &pausedInfo = Saved(paused);
    pausedInfo.pollPause = 2;
    pausedInfo.awaitingReply = true; // a pending query is not counted as missed while paused
    DeviceInfo &last = Saved(after);

    ticks->PollTick();
    QCOMPARE(host->ActionsTo(before), (Actions{QueryState}));
    QVERIFY(host->ActionsTo(paused).empty());
    QVERIFY(host->ActionsTo(after).empty());
    QCOMPARE(pausedInfo.pollPause, 1);
    QVERIFY(!last.awaitingReply);

    first.awaitingReply = false;
    ticks->PollTick();
    QCOMPARE(host->ActionsTo(before).size(), std::size_t(2));
    QVERIFY(host->ActionsTo(paused).empty());
    QVERIFY(host->ActionsTo(after).empty());
    QCOMPARE(pausedInfo.pollPause, 0);
    QCOMPARE(pausedInfo.missedPolls, 0);

    ticks->PollTick();
    QCOMPARE(host->ActionsTo(paused), (Actions{QueryState}));
    QCOMPARE(pausedInfo.missedPolls, 1);
    QCOMPARE(host->ActionsTo(after), (Actions{QueryState}));
    QVERIFY(last.awaitingReply);
}

void TestPeriodicTicks::unsavedRecordsAreNeverPolled()
{
    DeviceInfo &found = registry.getOrInsert(QStringLiteral("10.0.0.7"));
    found.ip = QStringLiteral("10.0.0.7");
    registry.getOrInsert(QStringLiteral("10.0.0.8")).pollPause = 2; // unsaved: its pause is not counted
    for (int tick = 0; tick < 4; ++tick)
        ticks->PollTick();
    QVERIFY(host->sent.empty());
    QVERIFY(!found.awaitingReply);
    QCOMPARE(registry.find(QStringLiteral("10.0.0.8"))->pollPause, 2);

    Saved(QStringLiteral("10.0.0.9"));
    ticks->PollTick();
    QCOMPARE(host->sent.size(), std::size_t(1));
    QCOMPARE(host->sent.front().ip, QStringLiteral("10.0.0.9"));
}

void TestPeriodicTicks::requestsAreSentUnderTheLock()
{
    Saved(QStringLiteral("10.0.1.1"));
    Saved(QStringLiteral("10.0.1.2"));
    ticks->PollTick();
    QCOMPARE(host->sent.size(), std::size_t(2));
    for (const auto &s : host->sent)
        QVERIFY(s.lockHeld);
    // Released at the end of the tick, also when a pause ends it early.
    QVERIFY(registryLock.tryLock());
    registryLock.unlock();
    registry.find(QStringLiteral("10.0.1.1"))->pollPause = 1;
    ticks->PollTick();
    QVERIFY(registryLock.tryLock());
    registryLock.unlock();
}

void TestPeriodicTicks::pollSkipsWhileLockIsHeld()
{
    // A holder on the same thread (a box opened under the lock runs the
    // ticks in its own event loop): the tick must return, not wait forever.
    DeviceInfo &info = Saved(QStringLiteral("10.0.2.1"));
    registryLock.lock();
    ticks->PollTick();
    registryLock.unlock();
    QVERIFY(host->sent.empty());
    QVERIFY(!info.awaitingReply);

    ticks->PollTick();
    QCOMPARE(host->sent.size(), std::size_t(1));
}

void TestPeriodicTicks::slicedPollGoesOnWhereItStopped()
{
    // A slice that is out of time at once still asks one server.
    const PeriodicTicks::OutOfTime always = [] { return true; };
    const QStringList ips = FreeServers();
    const auto asked = [this] {
        QStringList order;
        for (const auto &request : host->sent)
            order << request.ip;
        return order;
    };

    QVERIFY(ticks->ContinuePoll(always)); // no tick open: nothing to go on with
    QVERIFY(host->sent.empty());
    QVERIFY(!ticks->PollTick(always));
    QCOMPARE(asked(), QStringList{ips[0]});
    QVERIFY(!ticks->ContinuePoll(always));
    QCOMPARE(asked(), (QStringList{ips[0], ips[1]}));

    // The server it would go on with is deleted between slices; one is added before it.
    registry.erase(ips[2]);
    Saved(QStringLiteral("10.0.0.15")).state = Free;
    QVERIFY(ticks->ContinuePoll());
    QCOMPARE(asked(), (QStringList{ips[0], ips[1], ips[3]}));
    QVERIFY(ticks->ContinuePoll(always)); // the tick is over
    QCOMPARE(host->sent.size(), std::size_t(3));

    // A new tick that finds one unfinished asks the servers it had still to ask first, and
    // goes round to where it stopped.
    host->Clear();
    for (auto &entry : registry)
        entry.second.awaitingReply = false; // all answered: queries only, no logins

    QVERIFY(!ticks->PollTick(always));
    QVERIFY(ticks->PollTick());
    QCOMPARE(asked(), (QStringList{ips[0], QStringLiteral("10.0.0.15"), ips[1], ips[3], ips[0]}));
    QVERIFY(ticks->ContinuePoll(always));
    QCOMPARE(host->sent.size(), std::size_t(5));
}

// On a machine too slow to finish a poll between two ticks, the servers late in address
// order are asked all the same: each tick goes on where the last one stopped.
void TestPeriodicTicks::ticksCutShortStillAskEveryServer()
{
    const PeriodicTicks::OutOfTime always = [] { return true; };
    const QStringList ips = FreeServers();
    registry.getOrInsert(QStringLiteral("10.0.0.25")).ip = QStringLiteral("10.0.0.25"); // found, not added
    QStringList asked;
    for (int tick = 0; tick < 2 * ips.size(); ++tick) {
        for (auto &entry : registry)
            entry.second.awaitingReply = false; // each answered in time
        host->Clear();
        ticks->PollTick(always); // the next tick comes before any later slice of this one
        for (const auto &request : host->sent)
            asked << request.ip;
    }
    QCOMPARE(asked, ips + ips);
}

void TestPeriodicTicks::selfCountdownEndsInRepeatedDisconnect()
{
    const QString ip = QStringLiteral("192.168.1.30");
    DeviceInfo &info = OccupiedRow(ip, OccupiedBySelf, QStringLiteral("3"));
    QProgressBar *bar = Bar(ip);
    QCOMPARE(bar->value(), 3);

    ticks->CountdownTick();
    QCOMPARE(host->attaches, QStringList{ip});
    QVERIFY(info.attached);
    QCOMPARE(bar->value(), 2);
    QCOMPARE(bar->format(), QStringLiteral("Occupied:2s"));

    ticks->CountdownTick();
    QCOMPARE(bar->value(), 1);
    QCOMPARE(bar->format(), QStringLiteral("Occupied:1s"));
    QVERIFY(host->sent.empty());
    QCOMPARE(host->attaches.size(), 1);

    ticks->CountdownTick();
    QCOMPARE(host->ActionsTo(ip), (Actions{Disconnect}));
    // Still attached: the reply that ends the occupancy detaches it.
    QVERIFY(info.attached);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(bar->format(), QStringLiteral("Occupied:1s"));

    // Until a reply ends the occupancy: release again every second, never attach again.
    ticks->CountdownTick();
    QCOMPARE(host->ActionsTo(ip), (Actions{Disconnect, Disconnect}));
    QCOMPARE(host->attaches.size(), 1);
    QCOMPARE(bar->value(), 1);
    // "3s", "2s" and "1s" are equally wide: the columns keep their sizes.
    QCOMPARE(host->resizes, 0);
}

void TestPeriodicTicks::attachIsRetriedUntilItSucceeds()
{
    const QString ip = QStringLiteral("192.168.1.31");
    DeviceInfo &info = OccupiedRow(ip, OccupiedBySelf, QStringLiteral("100"));
    host->attachResult = false;
    ticks->CountdownTick();
    ticks->CountdownTick();
    QCOMPARE(host->attaches.size(), 2);
    QVERIFY(!info.attached);
    host->attachResult = true;
    ticks->CountdownTick();
    ticks->CountdownTick();
    QCOMPARE(host->attaches.size(), 3);
    QVERIFY(info.attached);
    QCOMPARE(Bar(ip)->value(), 96);
}

void TestPeriodicTicks::selfUnlimitedNeverEnds()
{
    const QString ip = QStringLiteral("192.168.1.32");
    DeviceInfo &info = OccupiedRow(ip, OccupiedBySelf, QStringLiteral("-1"));
    info.selfUnlimited = true;
    info.refreshRow = true;
    view->UpdateDeviceToTable(ip);
    for (int tick = 0; tick < 5; ++tick)
        ticks->CountdownTick();
    QVERIFY(host->sent.empty());
    QCOMPARE(Bar(ip)->value(), 100);
    QCOMPARE(Bar(ip)->format(), QStringLiteral("Occupied"));
    QCOMPARE(host->attaches.size(), 1);
}

void TestPeriodicTicks::otherCountdownRestsAtZero()
{
    const QString ip = QStringLiteral("192.168.1.33");
    DeviceInfo &info = OccupiedRow(ip, OccupiedByOther, QStringLiteral("2"));
    QProgressBar *bar = Bar(ip);

    ticks->CountdownTick();
    QCOMPARE(bar->value(), 1);
    QCOMPARE(bar->format(), QStringLiteral("PC-7 Occupied:1s"));
    ticks->CountdownTick();
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->format(), QStringLiteral("PC-7 Occupied:0s"));
    for (int tick = 0; tick < 12; ++tick)
        ticks->CountdownTick();
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->format(), QStringLiteral("PC-7 Occupied:0s"));
    QVERIFY(host->sent.empty());
    // Only a device granted to this computer is attached.
    QVERIFY(host->attaches.isEmpty());
    QVERIFY(!info.attached);
}

void TestPeriodicTicks::otherUnlimitedNeverForces()
{
    const QString ip = QStringLiteral("192.168.1.34");
    DeviceInfo &info = OccupiedRow(ip, OccupiedByOther, QStringLiteral("-5"));
    info.otherUnlimited = true;
    // Whatever the bar holds, an unlimited hold is never forced off.
    for (int tick = 0; tick < 5; ++tick)
        ticks->CountdownTick();
    QVERIFY(host->sent.empty());
    QCOMPARE(Bar(ip)->format(), QStringLiteral("PC-7 Occupied"));
    QCOMPARE(Bar(ip)->value(), -5);
}

void TestPeriodicTicks::forceDisconnectOnlyBetweenMinusNineAndMinusTwo_data()
{
    QTest::addColumn<QString>("remainTime");
    QTest::addColumn<int>("forcesOnTick1");
    QTest::addColumn<int>("forcesOnTick2");
    QTest::addColumn<int>("barAfter");
    QTest::newRow("1") << "1" << 0 << 0 << 0;
    QTest::newRow("0") << "0" << 0 << 0 << 0;
    QTest::newRow("-1") << "-1" << 0 << 1 << -2; // lowered to -2 first, forced from then on
    QTest::newRow("-2") << "-2" << 1 << 1 << -2;
    QTest::newRow("-5") << "-5" << 1 << 1 << -5;
    QTest::newRow("-9") << "-9" << 1 << 1 << -9;
    QTest::newRow("-10") << "-10" << 0 << 0 << -10;
    QTest::newRow("-50") << "-50" << 0 << 0 << -50;
}

void TestPeriodicTicks::forceDisconnectOnlyBetweenMinusNineAndMinusTwo()
{
    QFETCH(QString, remainTime);
    QFETCH(int, forcesOnTick1);
    QFETCH(int, forcesOnTick2);
    QFETCH(int, barAfter);
    const QString ip = QStringLiteral("192.168.1.35");
    DeviceInfo &info = OccupiedRow(ip, OccupiedByOther, remainTime);
    info.attached = true;

    ticks->CountdownTick();
    QCOMPARE(int(host->sent.size()), forcesOnTick1);
    ticks->CountdownTick();
    QCOMPARE(int(host->sent.size()), forcesOnTick1 + forcesOnTick2);
    for (const auto &s : host->sent)
        QCOMPARE(s.action, int(ForceDisconnect));
    QCOMPARE(Bar(ip)->value(), barAfter);
    QCOMPARE(info.attached, forcesOnTick1 + forcesOnTick2 == 0);
}

void TestPeriodicTicks::columnsResizeOnlyWhenATextWidthChanges_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("remainTime");
    QTest::addColumn<int>("resizes");
    QTest::newRow("self, 10s to 9s") << int(OccupiedBySelf) << QStringLiteral("10") << 1;
    QTest::newRow("self, 9s to 8s") << int(OccupiedBySelf) << QStringLiteral("9") << 0;
    QTest::newRow("other, 100s to 99s") << int(OccupiedByOther) << QStringLiteral("100") << 1;
    QTest::newRow("other, 57s to 56s") << int(OccupiedByOther) << QStringLiteral("57") << 0;
}

// Sizing the columns of a long table costs more than everything else a tick does.
void TestPeriodicTicks::columnsResizeOnlyWhenATextWidthChanges()
{
    QFETCH(int, state);
    QFETCH(QString, remainTime);
    QFETCH(int, resizes);
    const QString ip = QStringLiteral("10.2.0.1");
    DeviceInfo &info = OccupiedRow(ip, state, remainTime);
    info.attached = true;
    ticks->CountdownTick();
    QCOMPARE(Bar(ip)->value(), remainTime.toInt() - 1);
    QCOMPARE(host->resizes, resizes);
}

void TestPeriodicTicks::eachBarStepsOnceWithItsOwnRecord()
{
    // Addresses order by text ("10.2.0.10" before "10.2.0.2"), records without a bar
    // lie between those with one, and one bar has lost its record.
    DeviceInfo &first = OccupiedRow(QStringLiteral("10.2.0.10"), OccupiedByOther, QStringLiteral("30"));
    first.occupiedCpuName = QStringLiteral("PC-A");
    Saved(QStringLiteral("10.2.0.11")).state = Free;
    OccupiedRow(QStringLiteral("10.2.0.12"), OccupiedByOther, QStringLiteral("30"));
    Saved(QStringLiteral("10.2.0.2")).state = Free;
    DeviceInfo &self = OccupiedRow(QStringLiteral("10.2.0.3"), OccupiedBySelf, QStringLiteral("20"));
    self.attached = true;
    DeviceInfo &last = OccupiedRow(QStringLiteral("9.0.0.1"), OccupiedByOther, QStringLiteral("10"));
    last.occupiedCpuName = QStringLiteral("PC-Z");
    registry.erase(QStringLiteral("10.2.0.12"));

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Remove device in time event:10\\.2\\.0\\.12$")));
    ticks->CountdownTick();
    QCOMPARE(timeBars.size(), std::size_t(3));
    QCOMPARE(Bar(QStringLiteral("10.2.0.10"))->format(), QStringLiteral("PC-A Occupied:29s"));
    QCOMPARE(Bar(QStringLiteral("10.2.0.3"))->format(), QStringLiteral("Occupied:19s"));
    QCOMPARE(Bar(QStringLiteral("9.0.0.1"))->format(), QStringLiteral("PC-Z Occupied:9s"));
    QCOMPARE(Bar(QStringLiteral("9.0.0.1"))->value(), 9);
    QVERIFY(host->attaches.empty());
}

void TestPeriodicTicks::erasedRecordLosesItsEntry()
{
    const QString gone = QStringLiteral("10.1.0.1");
    const QString kept = QStringLiteral("10.1.0.2");
    OccupiedRow(gone, OccupiedByOther, QStringLiteral("50"));
    OccupiedRow(kept, OccupiedByOther, QStringLiteral("50"));
    registry.erase(gone);

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Remove device in time event:10\\.1\\.0\\.1$")));
    ticks->CountdownTick();
    QCOMPARE(timeBars.count(gone), std::size_t(0));
    QCOMPARE(Bar(kept)->value(), 49);
    QCOMPARE(host->resizes, 0);

    // Once the map is empty the tick does nothing.
    registry.erase(kept);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Remove device in time event:10\\.1\\.0\\.2$")));
    ticks->CountdownTick();
    QVERIFY(timeBars.empty());
    ticks->CountdownTick();
    QCOMPARE(host->resizes, 0);
    QVERIFY(host->sent.empty());
}

void TestPeriodicTicks::recordLeavingOccupancyLosesItsEntry()
{
    const QString ip = QStringLiteral("10.1.1.1");
    DeviceInfo &info = OccupiedRow(ip, OccupiedBySelf, QStringLiteral("5"));
    info.state = Free;
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Remove device not in time event:10\\.1\\.1\\.1$")));
    ticks->CountdownTick();
    QVERIFY(timeBars.empty());
    QVERIFY(host->attaches.isEmpty());
    QCOMPARE(TimeBarCount(view->TimeBarAt(0)), 5);
}

void TestPeriodicTicks::barOfRemovedRowIsDropped()
{
    const QString ip = QStringLiteral("10.1.2.1");
    OccupiedRow(ip, OccupiedBySelf, QStringLiteral("5"));
    view->RemoveRow(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the table deletes cell widgets later
    QVERIFY(timeBars.at(ip).isNull());
    ticks->CountdownTick();
    QVERIFY(timeBars.empty());
    QVERIFY(host->attaches.isEmpty());
    QVERIFY(host->sent.empty());
}

void TestPeriodicTicks::tickDuringAttachIsIgnored()
{
    // Attaching may open a box whose event loop delivers further ticks.
    const QString ip = QStringLiteral("10.1.3.1");
    OccupiedRow(ip, OccupiedBySelf, QStringLiteral("10"));
    host->onAttach = [this] {
        ticks->CountdownTick();
        ticks->CountdownTick();
    };
    ticks->CountdownTick();
    QCOMPARE(host->attaches.size(), 1);
    QCOMPARE(Bar(ip)->value(), 9);
}

void TestPeriodicTicks::attachingPastTheTickTimeGoesOnInSlices()
{
    // Out of time at once: each tick or slice attaches one device.
    const PeriodicTicks::OutOfTime always = [] { return true; };
    const QStringList self{QStringLiteral("10.1.5.1"), QStringLiteral("10.1.5.2"), QStringLiteral("10.1.5.3")};
    for (const QString &ip : self)
        OccupiedRow(ip, OccupiedBySelf, QStringLiteral("10"));
    OccupiedRow(QStringLiteral("10.1.5.25"), OccupiedBySelf, QStringLiteral("10")).attached = true;
    OccupiedRow(QStringLiteral("10.1.5.4"), OccupiedByOther, QStringLiteral("10"));

    QVERIFY(ticks->AttachPending(always)); // nothing left over yet
    QVERIFY(!ticks->CountdownTick(always));
    QCOMPARE(host->attaches, QStringList{self[0]});
    for (const auto &entry : timeBars)
        QCOMPARE(TimeBarCount(entry.second), 9); // every bar counts down, attached or not

    // A box opened by an attach runs the event loop: slices and ticks from there do nothing.
    host->onAttach = [this, always] {
        QVERIFY(ticks->AttachPending(always));
        QVERIFY(ticks->CountdownTick(always));
    };
    QVERIFY(!ticks->AttachPending(always));
    QCOMPARE(host->attaches, (QStringList{self[0], self[1]}));
    host->onAttach = nullptr;
    host->attachResult = false; // the last one fails: tried again by the next tick, not by the slice
    QVERIFY(ticks->AttachPending(always));
    QCOMPARE(host->attaches, self);
    QVERIFY(ticks->AttachPending(always));
    QCOMPARE(host->attaches, self);
    for (const auto &entry : timeBars)
        QCOMPARE(TimeBarCount(entry.second), 9);
    QVERIFY(registry.find(self[0])->attached && registry.find(self[1])->attached);
    QVERIFY(!registry.find(self[2])->attached);

    host->attachResult = true;
    QVERIFY(ticks->CountdownTick(always));
    QCOMPARE(host->attaches, self + QStringList{self[2]});
    QCOMPARE(Bar(self[2])->value(), 8);
}

void TestPeriodicTicks::recordErasedDuringAttachIsLeftAlone()
{
    const QString ip = QStringLiteral("10.1.4.1");
    const QString next = QStringLiteral("10.1.4.2");
    OccupiedRow(ip, OccupiedBySelf, QStringLiteral("1"));
    OccupiedRow(next, OccupiedByOther, QStringLiteral("9"));
    // The Delete action, run inside the attach's box: row and record go together.
    host->onAttach = [this, ip] {
        view->RemoveRow(view->RowOfIp(ip));
        registry.erase(ip);
    };
    ticks->CountdownTick();
    QVERIFY(host->sent.empty());
    QCOMPARE(Bar(next)->value(), 8);

    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Remove device in time event:10\\.1\\.4\\.1$")));
    ticks->CountdownTick();
    QCOMPARE(timeBars.count(ip), std::size_t(0));
}

QTEST_MAIN(TestPeriodicTicks)
#include "tst_PeriodicTicks.moc"
