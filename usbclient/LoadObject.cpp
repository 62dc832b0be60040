#include "usbclient/LoadObject.h"

#include "core/ZarnLog.h"
#include "usbclient/TrayIconHider.h"

#include <QThread>
#include <QTimer>

namespace {
// The worker only ever waits for a timer or runs one short pass.
constexpr unsigned long kJoinMs = 3000;
} // namespace

LoadObject::LoadObject(int delayMs)
    : worker(new QThread)
    , delay(new QTimer(this))
{
    // A timer instead of a sleep keeps the worker's event loop free, so shutdown can
    // end the thread at once instead of waiting out the delay.
    delay->setSingleShot(true);
    delay->setInterval(delayMs);
    connect(delay, &QTimer::timeout, this, [] { HideTrayIcons(L"VirtualHere"); });
    moveToThread(worker);
    worker->start(QThread::InheritPriority);
}

LoadObject::~LoadObject()
{
    // The timer belongs to the worker thread and must be stopped there.
    QMetaObject::invokeMethod(this, [this] {
        delay->stop();
        QThread::currentThread()->quit();
    });
    if (worker->wait(kJoinMs)) {
        delete worker;
        return;
    }
    // Destroying a running QThread aborts the program; the process is ending, so the
    // thread is left to end with it.
    ZINFO() << "icon hider thread still busy at shutdown";
}

void LoadObject::SlotLoad1()
{
    ZTRACE();
    delay->start();
}
