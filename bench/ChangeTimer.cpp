/*
 * Samples a running change through RunUntil and notes when it began, when all rows had it and when
 * the visible rows had painted it. The totals mean something only when `complete` is true, since a
 * time not reached stays -1.
 */
#include "bench/ChangeTimer.h"

#include "bench/PaintedRows.h"
#include "bench/WindowRig.h"

ChangeTiming TimeChange(WindowRig &rig, const std::function<int()> &changed, int rows, int timeoutMs,
                        const PaintedRows &paintedRows, const std::function<bool(int)> &shows)
{
    ChangeTiming timing;
    double beforeFirstMs = rig.NowMs();
    bool started = false;
    double updatedAtMs = -1;
    double paintedAtMs = -1;
    rig.Probe().Reset();
    timing.complete = rig.RunUntil([&] {
        const int n = changed();
        // Moves forward with each sample that still sees no change, so the start is at most one
        // sample early.
        if (!started && n == 0)
            beforeFirstMs = rig.NowMs();
        started = started || n > 0;
        if (updatedAtMs < 0 && n >= rows)
            updatedAtMs = rig.NowMs();
        if (paintedAtMs < 0 && started)
            paintedAtMs = paintedRows.PaintedUpToDateAtMs(shows, beforeFirstMs);
        return updatedAtMs >= 0 && paintedAtMs >= 0;
    }, timeoutMs);
    timing.totalMs = updatedAtMs - beforeFirstMs;
    timing.paintedMs = paintedAtMs - beforeFirstMs;
    timing.longestStallMs = rig.Probe().LongestStallMs();
    timing.longestStallRunningMs = rig.Probe().LongestStallRunningMs();
    return timing;
}
