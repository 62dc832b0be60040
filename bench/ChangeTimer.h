#pragma once
// Times a change of many rows seen by sampling: from the last sample before any row
// had changed (so a stall that makes the change is counted) to the first sample at
// which every row has, and to the paint by which every row in the table's viewport
// showed its change on screen.

#include <functional>

class PaintedRows;
class WindowRig;

struct ChangeTiming
{
    bool complete = false;
    double totalMs = 0;       // until every record and row widget was up to date
    double paintedMs = 0;     // until the rows in view had painted their new state
    double longestStallMs = 0;
    double longestStallRunningMs = 0; // the window thread's CPU time in that stall
};

// `changed` counts the rows already changed; `rows` is how many must change; `shows`
// tells whether a row's widgets show the change.
ChangeTiming TimeChange(WindowRig &rig, const std::function<int()> &changed, int rows, int timeoutMs,
                        const PaintedRows &paintedRows, const std::function<bool(int row)> &shows);
