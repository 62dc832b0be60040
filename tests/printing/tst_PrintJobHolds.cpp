// Print jobs take their server's device and give it back, with the real window, the
// emulator, our USB client and a private scheduler whose stand-in backend prints only
// once the device is attached here.

#include "tests/printing/PrivateCupsd.h"
#include "tests/support/ShownToolTip.h"
#include "tests/window/protocol/OtherComputer.h"
#include "tests/window/protocol/ProtocolWindow.h"

#include "app/ServerOperations.h"
#include "app/cli/CommandDispatcher.h"
#include "app/cli/CommandOutput.h"
#include "app/cli/WindowBoard.h"
#include "core/ActionCode.h"

#include <QLabel>
#include <QSpinBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

const QString kServerIp = QStringLiteral("127.0.0.2");
const QString kQueue = QStringLiteral("PS-Two");
const QByteArray kServers = R"([{"Address": "127.0.0.2", "HostName": "PS-Two"}])";
// A short linger, so the release after the last job is seen soon.
const QByteArray kSettings = "[Settings]\nprintLinger=3\n";

QString ServerState(ProtocolWindow &fixture)
{
    return fixture.Servers().Control(QStringLiteral("state ") + kServerIp);
}

bool HeldHere(ProtocolWindow &fixture)
{
    return ServerState(fixture).contains(QStringLiteral("device=occupied holder=127.0.0.1"));
}

// The emulated server (its control socket in `dir`) and the scheduler with its queue, whose
// backend prints once the server's device is attached here; an error text, or empty.
QString StartServerAndQueue(ProtocolWindow &fixture, PrivateCupsd &cupsd, const QTemporaryDir &dir)
{
    const QString control = dir.filePath(QStringLiteral("emulator.ctl"));
    QString error = fixture.StartServers(kServers, {QStringLiteral("--control-socket"), control});
    if (error.isEmpty()) {
        cupsd.SetDevices(control);
        error = cupsd.Start();
    }
    return error.isEmpty() ? cupsd.AddQueue(kQueue, kServerIp) : error;
}

} // namespace

class TestPrintJobHolds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jobTakesAndGivesBack_data();
    void jobTakesAndGivesBack();
    void jobOutlastingTheHoldKeepsItAttached();
    void heldByAnotherWaitsAndTellsOnce_data();
    void heldByAnotherWaitsAndTellsOnce();
    void jobForADeletedServerStaysQueued();
    void offlineIsToldOnceAndPrintsWhenBack();
    void noSchedulerLeavesTheWindowWorking();
    void linkFromTheCommandLine();
};

void TestPrintJobHolds::jobTakesAndGivesBack_data()
{
    QTest::addColumn<QString>("before");  // "free", "by hand": taken with Connect first
    QTest::addColumn<int>("jobs");        // sent one after the other
    QTest::addColumn<bool>("cancelled");  // the queue is stopped and its job cancelled
    QTest::addColumn<bool>("keptAfter");  // still held here after the linger
    QTest::newRow("free: request, print, release after the linger") << "free" << 1 << false << false;
    QTest::newRow("two jobs in a row: one hold") << "free" << 2 << false << false;
    QTest::newRow("held by hand: kept after the job") << "by hand" << 1 << false << true;
    QTest::newRow("cancelled job: released") << "free" << 1 << true << false;
}

void TestPrintJobHolds::jobTakesAndGivesBack()
{
    QFETCH(QString, before);
    QFETCH(int, jobs);
    QFETCH(bool, cancelled);
    QFETCH(bool, keptAfter);
    ProtocolWindow fixture(QStringLiteral("127.0.0.1"), kSettings);
    QTemporaryDir dir;
    PrivateCupsd cupsd;
    QCOMPARE(StartServerAndQueue(fixture, cupsd, dir), QString());

    fixture.AddServer(kServerIp, QStringLiteral("PS-Two")).printQueue = kQueue;
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    if (before == QLatin1String("by hand")) {
        QCOMPARE(fixture.Window().Operations().Take(kServerIp), ServerOperations::Result::Done);
        QVERIFY(fixture.WaitForState(kServerIp, OccupiedBySelf));
    }
    if (cancelled)
        QVERIFY(cupsd.Client(QStringLiteral("cupsdisable"), {kQueue}).ok);

    QList<int> sent;
    for (int i = 0; i < jobs; ++i) {
        QString error;
        sent << cupsd.Print(kQueue, QByteArray("job ") + QByteArray::number(i) + '\n', &error);
        QVERIFY2(sent.last() > 0, qPrintable(error));
    }
    QTRY_VERIFY_WITH_TIMEOUT(HeldHere(fixture), 6000);
    if (cancelled) {
        QTRY_VERIFY_WITH_TIMEOUT(fixture.Record(kServerIp)->attached, 6000);
        QCOMPARE(cupsd.Cancel(kQueue, sent.first()), QString());
    } else {
        QStringList printed;
        for (int job : sent)
            printed << QStringLiteral("%1-%2").arg(kQueue).arg(job);
        QTRY_COMPARE_WITH_TIMEOUT(cupsd.Printed(), printed, 15000);
        QCOMPARE(cupsd.PrintedText(kQueue, sent.first()), QByteArray("job 0\n"));
    }

    if (keptAfter) {
        // Longer than the linger and a look.
        QTest::qWait(6000);
        QVERIFY(HeldHere(fixture));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(ServerState(fixture).contains(QStringLiteral("device=free")), 12000);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.Record(kServerIp)->attached, 4000);
        // Not taken again without a new job.
        QTest::qWait(3000);
        QVERIFY(ServerState(fixture).contains(QStringLiteral("device=free")));
    }
}

// A job still waiting when the hold's time runs out: the hold is not given back but taken
// again at its end, and the USB client keeps the device throughout, so the job's printer
// never vanishes. After the job, the linger and the release are as ever.
void TestPrintJobHolds::jobOutlastingTheHoldKeepsItAttached()
{
    ProtocolWindow fixture(QStringLiteral("127.0.0.1"), kSettings);
    fixture.SetBoxPatience(60000);
    QTemporaryDir dir;
    PrivateCupsd cupsd;
    QCOMPARE(StartServerAndQueue(fixture, cupsd, dir), QString());
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two")).printQueue = kQueue;
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    fixture.SpinBox(kServerIp)->setValue(8);
    // A stopped queue keeps its job pending.
    QVERIFY(cupsd.Client(QStringLiteral("cupsdisable"), {kQueue}).ok);
    QString error;
    const int job = cupsd.Print(kQueue, QByteArray("job\n"), &error);
    QVERIFY2(job > 0, qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(HeldHere(fixture), 6000);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.ServerField(kServerIp, QStringLiteral("hub")), QStringLiteral("127.0.0.1"), 4000);

    bool seenFree = false;
    const QStringList hubUsers = fixture.HubUsersUntil(kServerIp, [&] {
        seenFree = seenFree || ServerState(fixture).contains(QStringLiteral("device=free"));
        return seenFree && HeldHere(fixture);
    }, 16000);
    QVERIFY(seenFree);
    QVERIFY(HeldHere(fixture));
    QCOMPARE(hubUsers, QStringList{QStringLiteral("127.0.0.1")});

    QCOMPARE(cupsd.Cancel(kQueue, job), QString());
    QTRY_VERIFY_WITH_TIMEOUT(ServerState(fixture).contains(QStringLiteral("device=free")), 12000);
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.Record(kServerIp)->attached, 4000);
}

void TestPrintJobHolds::heldByAnotherWaitsAndTellsOnce_data()
{
    QTest::addColumn<int>("otherSeconds"); // the other computer's occupancy time
    QTest::addColumn<bool>("otherLetsGo"); // it gives the device back; else its time runs out
    QTest::newRow("held by another: waits, tells once, prints after the release") << 300 << true;
    // The other computer prints too and its occupancy ends on its own after its job.
    QTest::newRow("two computers printing: the first granted prints, this job after") << 14 << false;
}

void TestPrintJobHolds::heldByAnotherWaitsAndTellsOnce()
{
    QFETCH(int, otherSeconds);
    QFETCH(bool, otherLetsGo);
    ProtocolWindow fixture(QStringLiteral("127.0.0.1"), kSettings);
    QTemporaryDir dir;
    PrivateCupsd cupsd;
    QCOMPARE(StartServerAndQueue(fixture, cupsd, dir), QString());

    OtherComputer other(fixture, kServerIp);
    other.Send(Request, {{QStringLiteral("UserTime"), QString::number(otherSeconds)}});
    QCOMPARE(other.Next().data.value(QStringLiteral("Result")).toString(), QStringLiteral("Success"));
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two")).printQueue = kQueue;
    QVERIFY(fixture.WaitForState(kServerIp, OccupiedByOther));

    fixture.SetBoxPatience(500);
    const int job = cupsd.Print(kQueue, "after the other\n");
    QVERIFY(job > 0);
    // Told once (without a notification service, in a box), naming the printer and its holder.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.ClosedBoxTexts().isEmpty(), 8000);
    QTest::qWait(4000);
    QCOMPARE(fixture.ClosedBoxTexts().size(), 1);
    QVERIFY2(fixture.ClosedBoxTexts().first().contains(QStringLiteral("PS-Two (127.0.0.2) is held by OTHER-PC")),
             qPrintable(fixture.ClosedBoxTexts().first()));
    QCOMPARE(cupsd.Printed(), QStringList());

    QVERIFY(!fixture.Record(kServerIp)->attached);

    // The other computer lets go (or its time ends): the printer is taken and the job prints.
    if (otherLetsGo)
        other.Send(Disconnect, {});
    QTRY_VERIFY_WITH_TIMEOUT(HeldHere(fixture), 16000);
    QTRY_COMPARE_WITH_TIMEOUT(cupsd.Printed(), QStringList{QStringLiteral("%1-%2").arg(kQueue).arg(job)}, 15000);
}

// A queue stays linked to a server that is deleted from the window: its jobs take nothing.
void TestPrintJobHolds::jobForADeletedServerStaysQueued()
{
    ProtocolWindow fixture(QStringLiteral("127.0.0.1"), kSettings);
    QTemporaryDir dir;
    PrivateCupsd cupsd;
    QCOMPARE(StartServerAndQueue(fixture, cupsd, dir), QString());
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two")).printQueue = kQueue;
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    // A look with the link, so the holds know the server before it goes.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.Record(kServerIp)->printQueueMissing, 4000);
    QTest::qWait(2500);

    fixture.Table()->setCurrentCell(fixture.Row(kServerIp), 1);
    QTest::mouseClick(fixture.Button("btnDel"), Qt::LeftButton);

    const int job = cupsd.Print(kQueue, "for nobody\n");
    QVERIFY(job > 0);
    // Several looks: nothing is requested, nothing printed, and the job waits in its queue.
    QTest::qWait(6000);
    QVERIFY2(ServerState(fixture).contains(QStringLiteral("device=free")), qPrintable(ServerState(fixture)));
    QCOMPARE(cupsd.Printed(), QStringList());
    const PrivateCupsd::Run queued = cupsd.Client(QStringLiteral("lpstat"), {QStringLiteral("-o"), kQueue});
    QVERIFY2(queued.output.contains(QStringLiteral("%1-%2").arg(kQueue).arg(job)), qPrintable(queued.output));
    QVERIFY(fixture.Window().isVisible());
    QCOMPARE(fixture.Row(kServerIp), -1);
}

void TestPrintJobHolds::offlineIsToldOnceAndPrintsWhenBack()
{
    ProtocolWindow fixture(QStringLiteral("127.0.0.1"), kSettings);
    QTemporaryDir dir;
    PrivateCupsd cupsd;
    QCOMPARE(StartServerAndQueue(fixture, cupsd, dir), QString());
    QCOMPARE(fixture.Servers().Control(QStringLiteral("behaviour ") + kServerIp + QStringLiteral(" silent")),
             QStringLiteral("OK"));
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two")).printQueue = kQueue;
    fixture.SetBoxPatience(500);

    const int job = cupsd.Print(kQueue, "while offline\n");
    QVERIFY(job > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.ClosedBoxTexts().isEmpty(), 8000);
    QTest::qWait(4000);
    QCOMPARE(fixture.ClosedBoxTexts(), QStringList{QStringLiteral("PS-Two (127.0.0.2): Offline. The job stays in PS-Two.")});
    QCOMPARE(cupsd.Printed(), QStringList());

    // Back again: the job takes the printer and prints.
    QCOMPARE(fixture.Servers().Control(QStringLiteral("behaviour ") + kServerIp + QStringLiteral(" normal")),
             QStringLiteral("OK"));
    QTRY_COMPARE_WITH_TIMEOUT(cupsd.Printed(), QStringList{QStringLiteral("%1-%2").arg(kQueue).arg(job)}, 20000);
}

void TestPrintJobHolds::noSchedulerLeavesTheWindowWorking()
{
    QTemporaryDir dir;
    qputenv("CUPS_SERVER", dir.filePath(QStringLiteral("none.sock")).toLocal8Bit());
    ProtocolWindow fixture(QStringLiteral("127.0.0.1"), kSettings);
    QCOMPARE(fixture.StartServers(kServers), QString());
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two")).printQueue = kQueue;
    QVERIFY(fixture.WaitForState(kServerIp, Free));
    QTest::qWait(2500);
    QCOMPARE(fixture.Window().Operations().Take(kServerIp), ServerOperations::Result::Done);
    QTRY_VERIFY_WITH_TIMEOUT(HeldHere(fixture), 4000);
}

// --link / --unlink as the window's command server runs them; --list marks a queue the print
// system does not have.
void TestPrintJobHolds::linkFromTheCommandLine()
{
    ProtocolWindow fixture(QStringLiteral("127.0.0.1"), kSettings);
    QCOMPARE(fixture.StartServers(kServers), QString());
    PrivateCupsd cupsd;
    QCOMPARE(cupsd.Start(), QString());
    QCOMPARE(cupsd.AddQueue(kQueue, kServerIp), QString());
    fixture.AddServer(kServerIp, QStringLiteral("PS-Two"));
    QVERIFY(fixture.WaitForState(kServerIp, Free));

    WindowBoard board(fixture.Window().Operations());
    CommandDispatcher dispatcher(board);
    const auto run = [&](CommandKind kind, const QString &queue) {
        CommandRequest request;
        request.kind = kind;
        request.target = QStringLiteral("PS-Two");
        request.queue = queue;
        CommandResponse answer;
        dispatcher.Run(request, &fixture.Window(), [&answer](const CommandResponse &response) { answer = response; });
        return answer;
    };
    const auto stored = [&] {
        QSettings file(fixture.ConfigPath(), QSettings::IniFormat);
        return file.value(kServerIp + QStringLiteral("/printQueue")).toString();
    };

    CommandResponse answer = run(CommandKind::Link, QStringLiteral("Gone"));
    QCOMPARE(answer.servers.value(0).printQueue, QStringLiteral("Gone"));
    QCOMPARE(fixture.Record(kServerIp)->printQueue, QStringLiteral("Gone"));
    QCOMPARE(stored(), QStringLiteral("Gone"));
    // Once the linked queue was looked for, the list says it is missing.
    QTRY_VERIFY_WITH_TIMEOUT(run(CommandKind::List, QString()).servers.value(0).printQueueMissing, 6000);
    QVERIFY(CommandOutput::ListText(run(CommandKind::List, QString()).servers).contains(QStringLiteral("Gone (missing)")));
    QTRY_VERIFY_WITH_TIMEOUT(ShownCellToolTip(fixture.Table(), fixture.Row(kServerIp), 1)
                                 .contains(QStringLiteral("Print queue: Gone (missing)")),
                             4000);

    answer = run(CommandKind::Link, kQueue);
    QTRY_VERIFY_WITH_TIMEOUT(!run(CommandKind::List, QString()).servers.value(0).printQueueMissing, 6000);
    QCOMPARE(CommandOutput::DoneText(CommandKind::Link, answer), QStringLiteral("PS-Two (127.0.0.2) is linked to the print queue PS-Two\n"));

    answer = run(CommandKind::Unlink, QString());
    QCOMPARE(answer.servers.value(0).printQueue, QString());
    QCOMPARE(stored(), QString());
    QVERIFY(!CommandOutput::ListText(run(CommandKind::List, QString()).servers).contains(QStringLiteral("PRINT QUEUE")));
}

QTEST_MAIN(TestPrintJobHolds)
#include "tst_PrintJobHolds.moc"
