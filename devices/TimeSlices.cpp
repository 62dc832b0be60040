#include "devices/TimeSlices.h"

#include <QElapsedTimer>
#include <QTimer>

TimeSlices::TimeSlices(qint64 sliceMs, SliceRunner runner, QObject *parent)
    : QObject(parent), sliceLengthMs(sliceMs), runSlice(std::move(runner))
{
}

void TimeSlices::Start(Step first, Step rest)
{
    continuation = std::move(rest);
    RunSlice(first);
}

void TimeSlices::RunSlice(const Step &step)
{
    QElapsedTimer clock;
    clock.start();
    const OutOfTime outOfTime = [this, &clock] { return clock.elapsed() >= sliceLengthMs; };
    bool done = true;
    const auto slice = [&] { done = step(outOfTime); };
    if (runSlice)
        runSlice(slice);
    else
        slice();
    // A copy runs: a step may open a box whose event loop starts the work anew, which
    // replaces the continuation while the step still runs.
    if (!done)
        QTimer::singleShot(0, this, [this] {
            const Step next = continuation;
            RunSlice(next);
        });
}
