// How often the secret store is asked again: soon at first, then ever less often,
// never less than once a minute at two-second ticks.
#include "settings/RetryBackoff.h"

#include <QtTest>

class TestRetryBackoff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void triesLessOftenWhileFailing();
    void successTriesOnTheNextTick();
};

void TestRetryBackoff::triesLessOftenWhileFailing()
{
    RetryBackoff backoff;
    QList<int> tried;
    for (int tick = 1; tick <= 130; ++tick) {
        if (backoff.Due()) {
            tried << tick;
            backoff.Failed();
        }
    }
    QCOMPARE(tried, (QList<int>{1, 3, 7, 15, 31, 61, 91, 121}));
}

void TestRetryBackoff::successTriesOnTheNextTick()
{
    RetryBackoff backoff;
    for (int tick = 0; tick < 10; ++tick) {
        if (backoff.Due())
            backoff.Failed();
    }
    backoff.Reset();
    QVERIFY(backoff.Due());
}

QTEST_APPLESS_MAIN(TestRetryBackoff)
#include "tst_RetryBackoff.moc"
