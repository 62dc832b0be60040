// The print-queue watch against a real scheduler of the test's own: the queues, the jobs
// still to print in each, a scheduler that is missing or stops and starts again.
#include "printing/PrintQueueWatch.h"
#include "tests/printing/PrivateCupsd.h"
#include "tests/support/LogRecorder.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The spy is connected before Look is called, so the result cannot slip past it. A refused look,
// or one without a result in 5 seconds, gives a default PrintLook.
PrintLook LookOnce(PrintQueueWatch &watch)
{
    QSignalSpy looked(&watch, &PrintQueueWatch::Looked);
    if (!watch.Look() || !looked.wait(5000))
        return {};
    return looked.first().first().value<PrintLook>();
}

} // namespace

class tst_PrintQueueWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noSchedulerIsToldOnce();
    void queuesAndTheirJobs();
    void thousandJobsInOneQueue();
    void schedulerStopsAndStartsAgain();
    void oneLookAtATime();
};

void tst_PrintQueueWatch::noSchedulerIsToldOnce()
{
    QTemporaryDir dir;
    // Nothing here restores the variable. Later tests are not affected, because
    // PrivateCupsd::Start points it at its own socket.
    qputenv("CUPS_SERVER", dir.filePath(QStringLiteral("no-such.sock")).toLocal8Bit());
    LogRecorder log;
    PrintQueueWatch watch;
    for (int i = 0; i < 3; ++i) {
        const PrintLook look = LookOnce(watch);
        QVERIFY(!look.reachable);
        QVERIFY(look.queues.isEmpty());
    }
    QVERIFY(watch.HasLooked());
    // Three failed looks, one message: the log tells of the change, not of each look.
    QCOMPARE(log.Count(QStringLiteral("No print system found")), 1);
}

void tst_PrintQueueWatch::queuesAndTheirJobs()
{
    PrivateCupsd cupsd;
    QCOMPARE(cupsd.Start(), QString());
    PrintQueueWatch watch;
    PrintLook look = LookOnce(watch);
    QVERIFY(look.reachable);
    QCOMPARE(look.Names(), QStringList());

    QCOMPARE(cupsd.AddQueue(QStringLiteral("Front"), QStringLiteral("127.0.0.2")), QString());
    QCOMPARE(cupsd.AddQueue(QStringLiteral("Back"), QStringLiteral("127.0.0.3")), QString());
    const int first = cupsd.Print(QStringLiteral("Front"), "one\n");
    const int second = cupsd.Print(QStringLiteral("Front"), "two\n");
    QVERIFY(first > 0 && second > first);
    look = LookOnce(watch);
    QCOMPARE(look.Names(), (QStringList{QStringLiteral("Back"), QStringLiteral("Front")}));
    QCOMPARE(look.queues.value(QStringLiteral("Front")).activeJobs, 2);
    QCOMPARE(look.queues.value(QStringLiteral("Front")).newestJob, second);
    QCOMPARE(look.queues.value(QStringLiteral("Back")).activeJobs, 0);

    // A cancelled job no longer counts; a job held for later does not count either.
    QCOMPARE(cupsd.Cancel(QStringLiteral("Front"), second), QString());
    // Goes through Client because Print has no way to pass -H.
    QVERIFY(cupsd.Client(QStringLiteral("lp"), {QStringLiteral("-d"), QStringLiteral("Back"), QStringLiteral("-H"),
                                                QStringLiteral("indefinite")},
                         "held\n")
                .ok);
    look = LookOnce(watch);
    QCOMPARE(look.queues.value(QStringLiteral("Front")).activeJobs, 1);
    // With the second job cancelled, the newest job falls back to the first: only jobs still to
    // print are considered.
    QCOMPARE(look.queues.value(QStringLiteral("Front")).newestJob, first);
    QCOMPARE(look.queues.value(QStringLiteral("Back")).activeJobs, 0);

    QCOMPARE(cupsd.RemoveQueue(QStringLiteral("Back")), QString());
    look = LookOnce(watch);
    QCOMPARE(look.Names(), QStringList{QStringLiteral("Front")});
}

void tst_PrintQueueWatch::thousandJobsInOneQueue()
{
    PrivateCupsd cupsd;
    QCOMPARE(cupsd.Start(), QString());
    QCOMPARE(cupsd.AddQueue(QStringLiteral("Front"), QStringLiteral("127.0.0.2")), QString());
    // All 1000 must be accepted first, or the count below would say nothing about the watch. One
    // look has to report them all, without stopping at a smaller limit.
    QCOMPARE(cupsd.PrintMany(QStringLiteral("Front"), 1000), 1000);
    PrintQueueWatch watch;
    const PrintLook look = LookOnce(watch);
    QVERIFY(look.reachable);
    QCOMPARE(look.queues.value(QStringLiteral("Front")).activeJobs, 1000);
}

void tst_PrintQueueWatch::schedulerStopsAndStartsAgain()
{
    PrivateCupsd cupsd;
    QCOMPARE(cupsd.Start(), QString());
    QCOMPARE(cupsd.AddQueue(QStringLiteral("Front"), QStringLiteral("127.0.0.2")), QString());
    LogRecorder log;
    PrintQueueWatch watch;
    QVERIFY(LookOnce(watch).reachable);
    // CUPS_SERVER still names the stopped scheduler's socket, so the next looks fail instead of
    // reaching another scheduler.
    cupsd.Stop();
    QVERIFY(!LookOnce(watch).reachable);
    QVERIFY(!LookOnce(watch).reachable);
    QCOMPARE(cupsd.Start(), QString());
    const PrintLook look = LookOnce(watch);
    QVERIFY(look.reachable);
    // The queue was added before the stop; it is still there because Start reuses the same
    // temporary folder.
    QCOMPARE(look.Names(), QStringList{QStringLiteral("Front")});
    QCOMPARE(log.Count(QStringLiteral("No print system found")), 1);
    // Found at the first look, lost at the second, still lost at the third, found again at the
    // fourth: two messages for found, one for lost.
    QCOMPARE(log.Count(QStringLiteral("Print system found")), 2);
}

void tst_PrintQueueWatch::oneLookAtATime()
{
    PrivateCupsd cupsd;
    QCOMPARE(cupsd.Start(), QString());
    PrintQueueWatch watch;
    QSignalSpy looked(&watch, &PrintQueueWatch::Looked);
    QVERIFY(watch.Look());
    // The first look's result has not been waited for yet, so a second one must be refused.
    QVERIFY(!watch.Look());
    QVERIFY(looked.wait(5000));
    // Leaves time for a stray second signal, which would show that the refused look had run after
    // all.
    QTest::qWait(200);
    QCOMPARE(looked.count(), 1);
    QVERIFY(watch.Look());
    QVERIFY(looked.wait(5000));
}

// No display is needed, but the spies' waits and the watch's signals still get a core application
// with an event loop.
QTEST_GUILESS_MAIN(tst_PrintQueueWatch)
#include "tst_PrintQueueWatch.moc"
