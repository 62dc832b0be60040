/*
 * Takes the gap between two timer ticks, less the period, as the lateness. Reset starts a new
 * measurement from now, also after Pause.
 */
#include "bench/StallProbe.h"

#include "bench/BenchReport.h"

#include <QTimerEvent>

#include <algorithm>

StallProbe::StallProbe(int period) : periodMs(period)
{
    clock.start();
    Watch();
}

void StallProbe::Watch()
{
    if (!timerId)
        timerId = startTimer(periodMs, Qt::PreciseTimer);
}

void StallProbe::Reset()
{
    Watch();
    lastNs = clock.nsecsElapsed();
    lastCpuMs = ThreadCpuMs();
    longestMs = 0;
    longestRunningMs = 0;
}

void StallProbe::Pause()
{
    if (timerId)
        killTimer(timerId);
    timerId = 0;
}

void StallProbe::timerEvent(QTimerEvent *)
{
    const qint64 now = clock.nsecsElapsed();
    const double cpuMs = ThreadCpuMs();
    // With a 10 ms period, a tick 45 ms after the last one is 35 ms late.
    const double lateMs = double(now - lastNs) / 1e6 - periodMs;
    if (lastNs > 0 && lateMs > longestMs) {
        longestMs = lateMs;
        longestRunningMs = cpuMs - lastCpuMs;
    }
    lastNs = now;
    lastCpuMs = cpuMs;
}
