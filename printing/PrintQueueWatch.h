#pragma once
// Watches the system's print queues from one worker thread: each Look() asks the spooler
// once (every queue and its jobs still to print), unless the last look is still under way,
// and the answer comes back on the caller's thread as Looked(). A scheduler that does not
// answer never holds up the caller. Whether a print system answers is logged when it
// changes, not at every look.

#include "printing/PrintSpooler.h"

#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QThread;

struct PrintQueueJobs
{
    int activeJobs = 0; // pending or printing
    int newestJob = 0;  // the highest id among them
};

struct PrintLook
{
    bool reachable = false;
    QMap<QString, PrintQueueJobs> queues; // every queue of the system, by name
    QStringList Names() const { return queues.keys(); }
};
Q_DECLARE_METATYPE(PrintLook)

class PrintQueueWatch : public QObject
{
    Q_OBJECT

public:
    using SpoolerFactory = std::function<std::unique_ptr<PrintSpooler::Spooler>()>;

    // The spooler is made on the worker thread (libcups keeps its state per thread);
    // by default the system's, each question bounded by kTimeoutMs.
    explicit PrintQueueWatch(SpoolerFactory factory = {}, QObject *parent = nullptr);
    ~PrintQueueWatch() override;

    static constexpr int kTimeoutMs = 1500;

    // Starts a look; false (and nothing done) while the last one is under way.
    bool Look();
    bool Looking() const { return looking; }
    // The last answer; before the first, no print system and no queue.
    const PrintLook &Last() const { return last; }
    bool HasLooked() const { return looked; }

Q_SIGNALS:
    void Looked(const PrintLook &look);

private:
    class Worker;
    void Take(const PrintLook &look);

    QThread *thread = nullptr;
    Worker *worker = nullptr;
    bool looking = false;
    bool looked = false;
    PrintLook last;
};
