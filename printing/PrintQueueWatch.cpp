/*
 * Runs each look at the print system on a worker thread and passes the result on as a signal in
 * the watch's own thread. Look() queues LookOnce on the worker, whose Done signal comes back
 * queued to Take(), as the two objects live in different threads. The worker never touches the
 * flags or the last answer, so they need no lock.
 */
#include "printing/PrintQueueWatch.h"

#include "core/ZarnLog.h"

#include <QThread>

class PrintQueueWatch::Worker : public QObject
{
    Q_OBJECT

public:
    explicit Worker(SpoolerFactory spoolerFactory) : factory(std::move(spoolerFactory)) {}

public Q_SLOTS:
    void LookOnce()
    {
        // Made at the first look, not in the constructor, which still runs on the thread that
        // creates the watch.
        if (!spooler)
            spooler = factory ? factory() : PrintSpooler::OpenSystemSpooler(kTimeoutMs);
        const PrintSpooler::Look answer = spooler->LookNow();
        PrintLook look;
        look.reachable = answer.reachable;
        for (const PrintSpooler::Queue &queue : answer.queues)
            look.queues.insert(QString::fromStdString(queue.name), {queue.activeJobs, queue.newestJob});
        Q_EMIT Done(look);
    }

Q_SIGNALS:
    void Done(const PrintLook &look);

private:
    SpoolerFactory factory;
    std::unique_ptr<PrintSpooler::Spooler> spooler;
};

PrintQueueWatch::PrintQueueWatch(SpoolerFactory factory, QObject *parent)
    : QObject(parent), thread(new QThread(this)), worker(new Worker(std::move(factory)))
{
    // Queued signals copy their arguments, which needs the type registered before the first Done.
    qRegisterMetaType<PrintLook>();
    thread->setObjectName(QStringLiteral("PrintQueueWatch"));
    worker->moveToThread(thread);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &Worker::Done, this, &PrintQueueWatch::Take);
    thread->start();
}

PrintQueueWatch::~PrintQueueWatch()
{
    // A look under way ends within its timeout; the worker goes with the thread's end.
    thread->quit();
    // Destroying a QThread that is still running aborts the program, so its end is awaited.
    thread->wait();
}

bool PrintQueueWatch::Look()
{
    if (looking)
        return false;
    looking = true;
    QMetaObject::invokeMethod(worker, "LookOnce", Qt::QueuedConnection);
    return true;
}

void PrintQueueWatch::Take(const PrintLook &look)
{
    looking = false;
    if (!looked || look.reachable != last.reachable) {
        if (look.reachable)
            ZINFO() << QStringLiteral("Print system found: %1 queues").arg(look.queues.size());
        else
            ZINFO() << QStringLiteral("No print system found");
    }
    looked = true;
    last = look;
    Q_EMIT Looked(last);
}

#include "PrintQueueWatch.moc"
