// The rules of "Connect when free": a server is requested once it is seen free, done once
// it is held here, waited for again when another computer took it first, and never
// requested twice for one free state.

#include "app/ConnectWhenFree.h"
#include "core/DeviceInfo.h"

#include <QtTest>

using Step = ConnectWhenFree::Step;
// QTest keeps column values in a QVariant, so the types used in the table must be known to the
// meta-type system.
Q_DECLARE_METATYPE(ConnectWhenFree::Step)
Q_DECLARE_METATYPE(QList<int>)
Q_DECLARE_METATYPE(QList<ConnectWhenFree::Step>)

namespace {
const QString kIp = QStringLiteral("10.0.0.2");
}

class TestConnectWhenFree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsOfStates_data();
    void stepsOfStates();
    void cancelEndsTheWait();
    void serversAreApart();
};

// In each row the steps hold one entry per state, in the same order, because the test calls Next
// once for each state. onAfter says whether the wait still runs after the last state.
void TestConnectWhenFree::stepsOfStates_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<bool>("onAfter");

    QTest::newRow("held by other, then free, then granted")
        << QList<int>{OccupiedByOther, Free, OccupiedBySelf}
        << QList<Step>{Step::Nothing, Step::Request, Step::Granted} << false;
    QTest::newRow("free at once") << QList<int>{Free} << QList<Step>{Step::Request} << true;
    QTest::newRow("free seen twice before the grant: one request")
        << QList<int>{Free, Free, OccupiedBySelf} << QList<Step>{Step::Request, Step::Nothing, Step::Granted} << false;
    // The first Free sends a request, and seeing the other holder next means it was lost. That
    // puts the server back to plain waiting, so the second OccupiedByOther brings no further news
    // and the next Free is requested anew.
    QTest::newRow("another computer wins the race, then lets go")
        << QList<int>{Free, OccupiedByOther, OccupiedByOther, Free, OccupiedBySelf}
        << QList<Step>{Step::Request, Step::LostRace, Step::Nothing, Step::Request, Step::Granted} << false;
    // Offline says nothing about who got the server, so the open request must survive it for the
    // later hold to count as granted.
    QTest::newRow("silent while requested keeps the request")
        << QList<int>{Free, Offline, OccupiedBySelf} << QList<Step>{Step::Request, Step::Nothing, Step::Granted} << false;
    QTest::newRow("offline or busy while armed waits on")
        << QList<int>{Offline, Busy, LoginFailed} << QList<Step>{Step::Nothing, Step::Nothing, Step::Nothing} << true;
    // A hold counts as a grant only after a request, so the wait stays on here.
    QTest::newRow("held here before any request is no grant")
        << QList<int>{OccupiedBySelf} << QList<Step>{Step::Nothing} << true;
}

void TestConnectWhenFree::stepsOfStates()
{
    QFETCH(QList<int>, states);
    QFETCH(QList<Step>, steps);
    QFETCH(bool, onAfter);
    ConnectWhenFree rules;
    rules.Arm(kIp);
    QList<Step> seen;
    for (int state : states)
        seen << rules.Next(kIp, state);
    QCOMPARE(seen, steps);
    QCOMPARE(rules.IsOn(kIp), onAfter);
}

void TestConnectWhenFree::cancelEndsTheWait()
{
    ConnectWhenFree rules;
    // Nothing was armed yet, so a free server must not be requested.
    QCOMPARE(rules.Next(kIp, Free), Step::Nothing);
    rules.Arm(kIp);
    rules.Cancel(kIp);
    QVERIFY(!rules.IsOn(kIp));
    QCOMPARE(rules.Next(kIp, Free), Step::Nothing);

    // Cancelled after the request: the grant that may still come is no news.
    rules.Arm(kIp);
    QCOMPARE(rules.Next(kIp, Free), Step::Request);
    rules.CancelAll();
    // Without the cancel this state would answer Granted, as the request had gone out.
    QCOMPARE(rules.Next(kIp, OccupiedBySelf), Step::Nothing);
    QVERIFY(!rules.IsOn(kIp));
}

void TestConnectWhenFree::serversAreApart()
{
    ConnectWhenFree rules;
    const QString other = QStringLiteral("10.0.0.3");
    rules.Arm(kIp);
    // Only kIp is armed. Asking about the other server must neither request it nor start a wait
    // for it, and must leave the wait for kIp untouched.
    QCOMPARE(rules.Next(other, Free), Step::Nothing);
    QVERIFY(!rules.IsOn(other));
    QCOMPARE(rules.Next(kIp, Free), Step::Request);
}

QTEST_GUILESS_MAIN(TestConnectWhenFree)
#include "tst_ConnectWhenFree.moc"
