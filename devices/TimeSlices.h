#pragma once
// Runs a long piece of work in slices of a few milliseconds, each next slice queued to
// the event loop, so that the window paints and answers clicks in between: the poll of
// many servers (all of them fallen silent, say: a login and a query each, and their
// rows redrawn), or attaching many devices granted at once.

#include <QObject>

#include <functional>

class TimeSlices : public QObject
{
public:
    // Tells whether the slice has used up its time.
    using OutOfTime = std::function<bool()>;
    // Does part of the work, until out of time; true when the work is done.
    using Step = std::function<bool(const OutOfTime &outOfTime)>;
    // Runs one slice, given as a function (the poll wraps each in its transport's batching).
    using SliceRunner = std::function<void(const std::function<void()> &slice)>;

    explicit TimeSlices(qint64 sliceMs, SliceRunner runner = {}, QObject *parent = nullptr);

    // Runs `first` now and `rest` in later slices until one says the work is done. The
    // steps keep their own place: slices still queued from an earlier start go on with
    // the same work, so none is done twice.
    void Start(Step first, Step rest);

private:
    void RunSlice(const Step &step);

    const qint64 sliceLengthMs;
    SliceRunner runSlice;
    Step continuation;
};
