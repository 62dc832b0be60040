#include "app/SingleInstanceGuard.h"

SingleInstanceGuard::SingleInstanceGuard(const QString &key)
    : memory_(key)
{
}

bool SingleInstanceGuard::AnotherInstanceRuns()
{
#ifndef Q_OS_WIN
    {
        // Detaching the last attachment removes the segment: that clears one left by a
        // crash, and leaves one that a running instance is attached to.
        QSharedMemory probe(memory_.key());
        if (probe.attach())
            probe.detach();
    }
#endif
    if (memory_.attach(QSharedMemory::ReadWrite))
        return true;
    // The outcome is not checked: without the segment the program still runs.
    memory_.create(1, QSharedMemory::ReadWrite);
    return false;
}
