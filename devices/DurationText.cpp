/*
 * Formats seconds as minutes:seconds, or with hours from 3600 on; a negative count reads 0:00,
 * 3725 reads 1:02:05.
 */
#include "devices/DurationText.h"

QString MinutesSeconds(int seconds)
{
    const int total = qMax(0, seconds);
    if (total < 3600)
        return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}
