#include "bench/StallProbe.h"

#include <QTimerEvent>

#include <algorithm>

StallProbe::StallProbe(int period) : periodMs(period)
{
    clock.start();
    startTimer(periodMs, Qt::PreciseTimer);
}

void StallProbe::Reset()
{
    lastNs = clock.nsecsElapsed();
    longestMs = 0;
}

void StallProbe::timerEvent(QTimerEvent *)
{
    const qint64 now = clock.nsecsElapsed();
    if (lastNs > 0)
        longestMs = std::max(longestMs, double(now - lastNs) / 1e6 - periodMs);
    lastNs = now;
}
