// The window's real timers: a silent server goes Offline and is logged in again,
// occupancy countdowns, a paused poll, and a GUI thread that never waits on a server.

#include "tests/window/protocol/PlayedServer.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include "core/DeviceInfo.h"
#include "core/ActionCode.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QUdpSocket>
#include <QtTest>

namespace {

const QString kLocalIp = QStringLiteral("127.0.0.1");

// The window's own timer with this interval (its watchdog runs every 3 s).
int TimerWithInterval(QObject &object, int intervalMs)
{
    for (const QAbstractEventDispatcher::TimerInfo &timer : QAbstractEventDispatcher::instance()->registeredTimers(&object))
        if (timer.interval == intervalMs)
            return timer.timerId;
    return 0;
}

// The window's socket for replies: bound to the client port.
QUdpSocket *ReplySocket(ProtocolWindow &fixture)
{
    for (QUdpSocket *socket : fixture.Window().findChildren<QUdpSocket *>())
        if (socket->state() == QAbstractSocket::BoundState && socket->localPort() == fixture.Ports().client)
            return socket;
    return nullptr;
}

QJsonObject HeldBy(const QString &strIp, const char *cpuName, const char *remain)
{
    return {{QStringLiteral("State"), 1},
            {QStringLiteral("OccupiedIp"), strIp},
            {QStringLiteral("OccupiedCpuName"), QString::fromUtf8(cpuName)},
            {QStringLiteral("RemainTime"), QString::fromUtf8(remain)}};
}

} // namespace

class TestWindowTimers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void silentServerOfflineAndLoggedInAgain();
    void ownCountdownRepeatsRelease();
    void otherCountdownRestsAtZero();
    void releasePausesPolls();
    void refusedReleaseKeepsPolling_data();
    void refusedReleaseKeepsPolling();
    void slowAndSilentServersDoNotBlock();
    void watchdogReplacesOnlyAStuckSocket();
};

void TestWindowTimers::silentServerOfflineAndLoggedInAgain()
{
    ProtocolWindow fixture(kLocalIp);
    const QString ip = QStringLiteral("127.0.0.2");
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.2"}])"), QString());
    fixture.AddServer(ip);
    QVERIFY(fixture.WaitForState(ip, Free));
    QCOMPARE(fixture.Servers().Control(QStringLiteral("behaviour 127.0.0.2 silent")), QStringLiteral("OK"));

    QVERIFY(fixture.WaitForState(ip, Offline, 8000));
    QCOMPARE(fixture.StateLabel(ip)->text(), QStringLiteral("Offline"));
    QTRY_VERIFY_WITH_TIMEOUT(fixture.Servers().StandardError().contains(
                                 "127.0.0.2: action 2 from 127.0.0.1, requester Ip 127.0.0.1 (silent: ignored)"), 3000);
    // Answering again brings the row back without any user action.
    QCOMPARE(fixture.Servers().Control(QStringLiteral("behaviour 127.0.0.2 normal")), QStringLiteral("OK"));
    QVERIFY(fixture.WaitForState(ip, Free, 8000));
}

// From 3 seconds: 2, 1, then the release every second with the bar resting at 1.
void TestWindowTimers::ownCountdownRepeatsRelease()
{
    ProtocolWindow fixture(kLocalIp);
    const QString ip = QStringLiteral("127.0.0.51");
    PlayedServer server(ip, fixture.Ports().server, fixture.Ports().client);
    server.AnswerStateQueries(HeldBy(kLocalIp, "me", "3"));
    fixture.AddServer(ip);
    server.Send(QueryState, HeldBy(kLocalIp, "me", "3"));
    QVERIFY(fixture.WaitForState(ip, OccupiedBySelf));
    QProgressBar *bar = fixture.Bar(ip);
    QStringList seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.isEmpty() || seen.last() != bar->format())
            seen << bar->format();
    });
    watch.start(20);
    QVERIFY(server.WaitForCount(Disconnect, 2, 6000));
    QCOMPARE(bar->value(), 1);
    QCOMPARE(bar->format(), QStringLiteral("Occupied:1s"));
    QCOMPARE(seen.mid(seen.indexOf(QStringLiteral("Occupied:2s"))),
             QStringList({QStringLiteral("Occupied:2s"), QStringLiteral("Occupied:1s")}));
    QVERIFY(!seen.contains(QStringLiteral("Occupied:0s")));
}

void TestWindowTimers::otherCountdownRestsAtZero()
{
    ProtocolWindow fixture(kLocalIp);
    const QString ip = QStringLiteral("127.0.0.51");
    PlayedServer server(ip, fixture.Ports().server, fixture.Ports().client);
    server.AnswerStateQueries(HeldBy(QStringLiteral("127.0.0.9"), "PC-7", "2"));
    fixture.AddServer(ip);
    server.Send(QueryState, HeldBy(QStringLiteral("127.0.0.9"), "PC-7", "2"));
    QVERIFY(fixture.WaitForState(ip, OccupiedByOther));
    QProgressBar *bar = fixture.Bar(ip);
    QTRY_COMPARE_WITH_TIMEOUT(bar->format(), QStringLiteral("PC-7 Occupied:0s"), 4000);
    QTest::qWait(3500);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->format(), QStringLiteral("PC-7 Occupied:0s"));
    QCOMPARE(server.Count(ForceDisconnect), 0);
    QCOMPARE(fixture.Record(ip)->state, int(OccupiedByOther));
}

// A release answer pauses the poll for two ticks, and the pause ends the whole tick:
// a server after it in address order is not polled either.
void TestWindowTimers::releasePausesPolls()
{
    ProtocolWindow fixture(kLocalIp);
    PlayedServer first(QStringLiteral("127.0.0.51"), fixture.Ports().server, fixture.Ports().client);
    PlayedServer second(QStringLiteral("127.0.0.52"), fixture.Ports().server, fixture.Ports().client);
    first.AnswerStateQueries({{QStringLiteral("State"), 0}});
    second.AnswerStateQueries({{QStringLiteral("State"), 0}});
    fixture.AddServer(first.Ip());
    fixture.AddServer(second.Ip());
    QVERIFY(second.WaitForCount(QueryState, 1));
    first.Send(Disconnect, {{QStringLiteral("Result"), QStringLiteral("Success")}});
    QTRY_VERIFY_WITH_TIMEOUT(fixture.Record(first.Ip())->pollPause > 0, 3000);
    first.Clear();
    second.Clear();
    QTRY_COMPARE_WITH_TIMEOUT(fixture.Record(first.Ip())->pollPause, 0, 6000);
    QCOMPARE(first.Count(QueryState), 0);
    QCOMPARE(second.Count(QueryState), 0);
    QVERIFY(first.WaitForCount(QueryState, 1, 3000));
    QVERIFY(second.WaitForCount(QueryState, 1, 1000));
}

// A refused release or force release changed nothing at the server: the next poll tick
// (at most 2 s away; a pause would skip two) asks for the state as before.
void TestWindowTimers::refusedReleaseKeepsPolling_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("release") << int(Disconnect);
    QTest::newRow("force release") << int(ForceDisconnect);
}

void TestWindowTimers::refusedReleaseKeepsPolling()
{
    QFETCH(int, action);
    ProtocolWindow fixture(kLocalIp);
    PlayedServer server(QStringLiteral("127.0.0.53"), fixture.Ports().server, fixture.Ports().client);
    server.AnswerStateQueries({{QStringLiteral("State"), 0}});
    fixture.AddServer(server.Ip());
    QVERIFY(fixture.WaitForState(server.Ip(), Free));
    QVERIFY(server.WaitForCount(QueryState, 1));
    server.Send(action, {{QStringLiteral("Result"), QStringLiteral("Fail")}});
    QTest::qWait(100);
    QCOMPARE(fixture.Record(server.Ip())->pollPause, 0);
    server.Clear();
    QVERIFY(server.WaitForCount(QueryState, 1, 3000));
    QCOMPARE(fixture.Record(server.Ip())->state, int(Free));
}

// While servers answer late or never, a probe timer on the GUI thread stays on time.
void TestWindowTimers::slowAndSilentServersDoNotBlock()
{
    ProtocolWindow fixture(kLocalIp);
    QCOMPARE(fixture.StartServers(R"([{"Address": "127.0.0.2", "Behaviour": "slow", "DelayMs": 1500},
                                      {"Address": "127.0.0.3", "Behaviour": "silent"}])"), QString());
    fixture.AddServer(QStringLiteral("127.0.0.2"));
    fixture.AddServer(QStringLiteral("127.0.0.3"));
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = qMax(worst, now - last);
        last = now;
    });
    clock.start();
    probe.start(50);
    QTest::qWait(7000); // three poll cycles: a re-login of the silent one, slow answers
    // A bound far above any scheduling noise: a blocking wait for a server would exceed it.
    QVERIFY2(worst < 1000, qPrintable(QString::number(worst)));
    QVERIFY(fixture.WaitForState(QStringLiteral("127.0.0.2"), Free, 5000));
    QCOMPARE(fixture.Record(QStringLiteral("127.0.0.3"))->state, int(Offline));
}

// The receive watchdog replaces the reply socket only when replies wait unread from one
// of its ticks to the next; the new socket is bound where the old one was and is read.
// The test gives the ticks itself (the real timer stopped), so no tick falls in between.
void TestWindowTimers::watchdogReplacesOnlyAStuckSocket()
{
    ProtocolWindow fixture(kLocalIp);
    ZarnVirtualUSB &window = fixture.Window();
    const int watchdog = TimerWithInterval(window, 3000);
    QVERIFY(watchdog);
    window.killTimer(watchdog);
    const auto tick = [&] {
        QTimerEvent event(watchdog);
        QCoreApplication::sendEvent(&window, &event);
    };
    QUdpSocket server;
    const auto reply = [&] {
        QCOMPARE(server.writeDatagram("reply", QHostAddress(kLocalIp), fixture.Ports().client), qint64(5));
    };
    QUdpSocket *first = ReplySocket(fixture);
    QVERIFY(first);

    // A reply read after a tick: one waiting at the next tick is left to the reader.
    tick();
    reply();
    QTRY_VERIFY(!first->hasPendingDatagrams());
    first->blockSignals(true); // from now on the window hears of no reply: the socket is stuck
    reply();
    QVERIFY(first->hasPendingDatagrams());
    tick();
    QCOMPARE(ReplySocket(fixture), first);

    // Still unread at the following tick: replaced.
    tick();
    QUdpSocket *second = ReplySocket(fixture);
    QVERIFY(second);
    QVERIFY(second != first);
    QCOMPARE(first->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(second->localAddress(), QHostAddress(kLocalIp));
    reply();
    QTRY_VERIFY(!second->hasPendingDatagrams());
    // A healthy socket stays however many ticks pass.
    tick();
    tick();
    QCOMPARE(ReplySocket(fixture), second);
}

QTEST_MAIN(TestWindowTimers)
#include "tst_WindowTimers.moc"
