#include "app/SingleInstanceGuard.h"

#include "app/StaleSegment.h"

SingleInstanceGuard::SingleInstanceGuard(const QString &key)
    : memory(key)
{
}

bool SingleInstanceGuard::AnotherInstanceRuns()
{
    RemoveStaleSegment(memory.key().toStdString());
    if (memory.attach(QSharedMemory::ReadWrite))
        return true;
    // The outcome is not checked: without the segment the program still runs.
    memory.create(1, QSharedMemory::ReadWrite);
    return false;
}
