#pragma once
// Runs the poll tick in slices of a few milliseconds, each next slice queued to the
// event loop, so that a poll of many servers (all of them fallen silent, say: a login
// and a query each, and their rows redrawn) leaves the window painting and answering
// clicks in between. The servers are asked in the same order all the same.

#include "devices/PeriodicTicks.h"

#include <QObject>

#include <functional>

class SlicedPoll : public QObject
{
public:
    // Runs one slice, given as a function: the window wraps each in its transport's poll.
    using SliceRunner = std::function<void(const std::function<void()> &slice)>;

    SlicedPoll(PeriodicTicks &periodicTicks, SliceRunner runner, qint64 sliceMs, QObject *parent = nullptr);

    // Starts a poll tick; an unfinished one is forgotten.
    void Start();

private:
    void RunSlice(bool continuing);

    PeriodicTicks &ticks;
    SliceRunner runSlice;
    const qint64 sliceLengthMs;
};
