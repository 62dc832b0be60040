#pragma once

#include <QSharedMemory>
#include <QString>

// One running copy per user: a 1-byte shared-memory segment named by the product title,
// under a key of the user's own (see InstanceKey.h), so another user's copy or segment
// neither counts nor blocks. On Unix a segment outlives a crashed process; one that nobody
// is attached to any more is reclaimed first, so a crash never locks the user out, while a
// live instance is still found.
class SingleInstanceGuard
{
public:
    // `userFolder`: a folder only this user can write; by default the user's runtime folder.
    explicit SingleInstanceGuard(const QString &key, const QString &userFolder = DefaultUserFolder());

    // True when another instance of this user's holds the segment.
    bool AnotherInstanceRuns();

    static QString DefaultUserFolder();

private:
    QSharedMemory memory;
};
