#include "bench/ChangeTimer.h"

#include "bench/WindowRig.h"

ChangeTiming TimeChange(WindowRig &rig, const std::function<int()> &changed, int rows, int timeoutMs)
{
    ChangeTiming timing;
    double beforeFirstMs = rig.NowMs();
    bool started = false;
    rig.Probe().Reset();
    timing.complete = rig.RunUntil([&] {
        const int n = changed();
        if (!started && n == 0)
            beforeFirstMs = rig.NowMs();
        started = started || n > 0;
        return n >= rows;
    }, timeoutMs);
    timing.totalMs = rig.NowMs() - beforeFirstMs;
    timing.longestStallMs = rig.Probe().LongestStallMs();
    return timing;
}
