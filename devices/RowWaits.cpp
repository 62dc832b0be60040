#include "devices/RowWaits.h"

#include <algorithm>

void RowWaits::Start(const QPersistentModelIndex &row, qint64 deadlineMs)
{
    End(row.row());
    waits.append({row, deadlineMs});
}

void RowWaits::End(int row)
{
    waits.erase(std::remove_if(waits.begin(), waits.end(),
                               [row](const Wait &wait) { return !wait.row.isValid() || wait.row.row() == row; }),
                waits.end());
}

bool RowWaits::IsWaiting(int row) const
{
    return std::any_of(waits.begin(), waits.end(),
                       [row](const Wait &wait) { return wait.row.isValid() && wait.row.row() == row; });
}

QList<int> RowWaits::Expired(qint64 nowMs) const
{
    QList<int> expired;
    for (const Wait &wait : waits) {
        if (wait.row.isValid() && wait.deadlineMs <= nowMs)
            expired << wait.row.row();
    }
    return expired;
}
