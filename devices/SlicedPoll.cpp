#include "devices/SlicedPoll.h"

#include <QElapsedTimer>
#include <QTimer>

SlicedPoll::SlicedPoll(PeriodicTicks &periodicTicks, SliceRunner runner, qint64 sliceMs, QObject *parent)
    : QObject(parent), ticks(periodicTicks), runSlice(std::move(runner)), sliceLengthMs(sliceMs)
{
}

void SlicedPoll::Start()
{
    RunSlice(false);
}

void SlicedPoll::RunSlice(bool continuing)
{
    QElapsedTimer clock;
    clock.start();
    const auto outOfTime = [this, &clock] { return clock.elapsed() >= sliceLengthMs; };
    bool done = true;
    runSlice([&] { done = continuing ? ticks.ContinuePoll(outOfTime) : ticks.PollTick(outOfTime); });
    // A tick started meanwhile goes on from where it is: queued slices never ask a server twice.
    if (!done)
        QTimer::singleShot(0, this, [this] { RunSlice(true); });
}
