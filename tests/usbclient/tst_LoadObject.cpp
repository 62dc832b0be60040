// The icon hider's worker: the pass runs in the worker thread after the delay, and
// shutdown does not wait the delay out.

#include "usbclient/LoadObject.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QtTest>

namespace {

// Which thread logged that there was nothing to hide.
QMutex g_lock;
QThread *g_hidingThread = nullptr;
QtMessageHandler g_previous = nullptr;

void RecordHidingThread(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("no notification icon to hide"))) {
        QMutexLocker locker(&g_lock);
        g_hidingThread = QThread::currentThread();
    }
    g_previous(type, context, text);
}

QThread *HidingThread()
{
    QMutexLocker locker(&g_lock);
    return g_hidingThread;
}

} // namespace

class Announcer : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void SigInitData1();
};

class LoadObjectTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { g_previous = qInstallMessageHandler(&RecordHidingThread); }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }
    void init() { g_hidingThread = nullptr; }

    void passRunsInWorkerAfterSignal();
    void shutdownDoesNotWaitForTheDelay();
};

void LoadObjectTest::passRunsInWorkerAfterSignal()
{
    Announcer window;
    LoadObject hider(50);
    QVERIFY(hider.thread() != QThread::currentThread());
    QVERIFY(hider.thread()->isRunning());
    connect(&window, &Announcer::SigInitData1, &hider, &LoadObject::SlotLoad1);
    Q_EMIT window.SigInitData1();
    QTRY_VERIFY(HidingThread() != nullptr);
    QCOMPARE(HidingThread(), hider.thread());
}

void LoadObjectTest::shutdownDoesNotWaitForTheDelay()
{
    QElapsedTimer clock;
    {
        LoadObject hider;
        QMetaObject::invokeMethod(&hider, "SlotLoad1");
        QTest::qWait(50);
        clock.start();
    }
    // Well below the five-second delay that was pending.
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(HidingThread() == nullptr);
}

QTEST_GUILESS_MAIN(LoadObjectTest)
#include "tst_LoadObject.moc"
