#include "app/SingleInstanceGuard.h"

#include "app/StaleSegment.h"

SingleInstanceGuard::SingleInstanceGuard(const QString &key)
    : memory_(key)
{
}

bool SingleInstanceGuard::AnotherInstanceRuns()
{
    RemoveStaleSegment(memory_.key().toStdString());
    if (memory_.attach(QSharedMemory::ReadWrite))
        return true;
    // The outcome is not checked: without the segment the program still runs.
    memory_.create(1, QSharedMemory::ReadWrite);
    return false;
}
