#pragma once

#include <QSharedMemory>
#include <QString>

// One running copy per computer: a 1-byte shared-memory segment named by the product title.
// On Unix a segment outlives a crashed process; one that nobody is attached to any more is
// reclaimed first, so a crash never locks the user out, while a live instance is still found.
class SingleInstanceGuard
{
public:
    explicit SingleInstanceGuard(const QString &key);

    // True when another instance holds the segment.
    bool AnotherInstanceRuns();

private:
    QSharedMemory memory;
};
