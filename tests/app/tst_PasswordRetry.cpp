#include "app/passwords/PasswordRetry.h"

#include <QtTest>

Q_DECLARE_METATYPE(PasswordAnswer)
Q_DECLARE_METATYPE(PasswordRetry::Tell)
Q_DECLARE_METATYPE(PasswordWait)

using Tells = QList<PasswordRetry::Tell>;

class TestPasswordRetry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readAgainAfterAnAnswer_data();
    void readAgainAfterAnAnswer();
    void oneReadAtATime();
    void nothingWaitsOnceKnown();
    void cannotSaveToldOnce();
};

void TestPasswordRetry::readAgainAfterAnAnswer_data()
{
    QTest::addColumn<PasswordAnswer>("answer");
    QTest::addColumn<QList<int>>("dueTicks");
    QTest::addColumn<Tells>("told");
    QTest::addColumn<bool>("mayPrompt");
    QTest::addColumn<PasswordWait>("wait");
    const QList<int> everyTick{1, 2, 3, 4, 5, 6, 7, 8};
    // A locked keyring answers at once: it is looked at every tick, so an unlock is seen soon.
    QTest::newRow("locked") << PasswordAnswer::Locked << everyTick << Tells{} << true << PasswordWait::Unlock;
    // Told once, however often it is answered so again; no prompt comes up any more.
    QTest::newRow("dismissed") << PasswordAnswer::Dismissed << everyTick << Tells{PasswordRetry::Tell::UnlockDismissed}
                               << false << PasswordWait::Unlock;
    // A store that does not answer is asked ever less often.
    QTest::newRow("no answer") << PasswordAnswer::NoAnswer << QList<int>{2, 6} << Tells{PasswordRetry::Tell::StoreNotAnswering}
                               << true << PasswordWait::Store;
    QTest::newRow("known") << PasswordAnswer::Known << QList<int>{} << Tells{} << true << PasswordWait::None;
}

// The first read is due at once; each due read is answered the same way again.
void TestPasswordRetry::readAgainAfterAnAnswer()
{
    QFETCH(PasswordAnswer, answer);
    QFETCH(QList<int>, dueTicks);
    QFETCH(Tells, told);
    QFETCH(bool, mayPrompt);
    QFETCH(PasswordWait, wait);
    PasswordRetry retry;
    QVERIFY(!retry.Due());
    retry.Need();
    QVERIFY(retry.Due());
    QVERIFY(retry.MayPrompt());
    retry.Started();
    Tells tells;
    for (const PasswordRetry::Tell tell : retry.Answered({answer, PasswordAnswer::Known}))
        tells << tell;
    QList<int> due;
    for (int tick = 1; tick <= 8; ++tick) {
        if (!retry.Due())
            continue;
        due << tick;
        retry.Started();
        for (const PasswordRetry::Tell tell : retry.Answered({answer}))
            tells << tell;
    }
    QCOMPARE(due, dueTicks);
    QCOMPARE(tells, told);
    QCOMPARE(retry.MayPrompt(), mayPrompt);
    QCOMPARE(PasswordRetry::WaitAfter(answer), wait);
}

void TestPasswordRetry::oneReadAtATime()
{
    PasswordRetry retry;
    retry.Need();
    QVERIFY(retry.Due());
    retry.Started();
    for (int tick = 0; tick < 40; ++tick)
        QVERIFY(!retry.Due());
    retry.Answered({PasswordAnswer::Locked});
    QVERIFY(retry.Due());
}

// The store answers after it did not: the waits end, and nothing is read again; a read
// that found nothing waiting any more (each entered by hand) ends them too.
void TestPasswordRetry::nothingWaitsOnceKnown()
{
    PasswordRetry retry;
    retry.Need();
    QVERIFY(retry.Due());
    retry.Started();
    retry.Answered({PasswordAnswer::NoAnswer, PasswordAnswer::NoAnswer});
    QVERIFY(!retry.Due());
    QVERIFY(retry.Due());
    retry.Started();
    QCOMPARE(retry.Answered({PasswordAnswer::Known, PasswordAnswer::Known}), std::vector<PasswordRetry::Tell>{});
    for (int tick = 0; tick < 40; ++tick)
        QVERIFY(!retry.Due());

    retry.Need();
    QVERIFY(retry.Due());
    retry.Answered({});
    QVERIFY(!retry.Due());
}

void TestPasswordRetry::cannotSaveToldOnce()
{
    PasswordRetry retry;
    QVERIFY(retry.SaveFailed());
    QVERIFY(!retry.SaveFailed());
    retry.Need();
    retry.Started();
    // Each kind of news is told once, whatever was told before.
    QCOMPARE(retry.Answered({PasswordAnswer::NoAnswer}), std::vector<PasswordRetry::Tell>{PasswordRetry::Tell::StoreNotAnswering});
}

QTEST_GUILESS_MAIN(TestPasswordRetry)
#include "tst_PasswordRetry.moc"
