#pragma once
// Times a change of many rows seen by sampling: from the last sample before any row
// had changed (so a stall that makes the change is counted) to the first sample at
// which every row has.

#include <functional>

class WindowRig;

struct ChangeTiming
{
    bool complete = false;
    double totalMs = 0;       // until the table was up to date
    double longestStallMs = 0;
};

// `changed` counts the rows already changed; `rows` is how many must change.
ChangeTiming TimeChange(WindowRig &rig, const std::function<int()> &changed, int rows, int timeoutMs);
