#include "app/SingleInstanceGuard.h"

#include <QProcess>
#include <QUuid>
#include <QtTest>

#include <csignal>

// Real processes hold the guard; a second one must be refused while the first lives,
// and a first one killed with SIGKILL must not lock anybody out.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { key = QStringLiteral("zarn-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces); }
    void secondInstanceRefusedWhileFirstRuns();
    void crashedInstanceIsReclaimed();

private:
    QString probePath() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/single_instance_probe"); }
    QString runProbeOnce()
    {
        QProcess probe;
        probe.start(probePath(), {key});
        if (!probe.waitForReadyRead(10000))
            return QStringLiteral("no answer");
        const QString answer = QString::fromLatin1(probe.readLine()).trimmed();
        if (!probe.waitForFinished(2000)) {
            probe.kill();
            probe.waitForFinished(2000);
        }
        return answer;
    }
    QString key;
};

void TestSingleInstance::secondInstanceRefusedWhileFirstRuns()
{
    QProcess first;
    first.start(probePath(), {key});
    QVERIFY(first.waitForReadyRead(10000));
    QCOMPARE(QString::fromLatin1(first.readLine()).trimmed(), QStringLiteral("held"));

    QCOMPARE(runProbeOnce(), QStringLiteral("refused"));
    // The refused start left the running one in charge.
    QCOMPARE(runProbeOnce(), QStringLiteral("refused"));

    first.kill();
    first.waitForFinished(5000);
}

void TestSingleInstance::crashedInstanceIsReclaimed()
{
    QProcess first;
    first.start(probePath(), {key});
    QVERIFY(first.waitForReadyRead(10000));
    QCOMPARE(QString::fromLatin1(first.readLine()).trimmed(), QStringLiteral("held"));
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(5000));

    // The segment outlived the crash; the next start reclaims it and runs.
    QProcess next;
    next.start(probePath(), {key});
    QVERIFY(next.waitForReadyRead(10000));
    QCOMPARE(QString::fromLatin1(next.readLine()).trimmed(), QStringLiteral("held"));
    QCOMPARE(runProbeOnce(), QStringLiteral("refused"));
    next.kill();
    next.waitForFinished(5000);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
