#pragma once
// The rows whose operate button waits for the answer to its click, each until its deadline.
// A wait follows its row through insertions and removals above it; a removed row's wait, and
// every wait at the table's reset, lapses with its row's place. GUI thread only.

#include <QList>
#include <QPersistentModelIndex>

class RowWaits
{
public:
    // The row's wait, replacing one it had.
    void Start(const QPersistentModelIndex &row, qint64 deadlineMs);
    void End(int row);
    bool IsWaiting(int row) const;
    // The rows whose wait has run out by nowMs (they still wait until ended).
    QList<int> Expired(qint64 nowMs) const;

private:
    struct Wait
    {
        QPersistentModelIndex row;
        qint64 deadlineMs;
    };
    QList<Wait> waits;
};
