#include "bench/StallProbe.h"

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
    longestMs = 0;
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
    if (lastNs > 0)
        longestMs = std::max(longestMs, double(now - lastNs) / 1e6 - periodMs);
    lastNs = now;
}
