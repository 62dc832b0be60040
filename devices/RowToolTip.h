#pragma once
// The tooltip of a table row: which server it is, and for a held device who holds it
// and until when (the time of day the countdown ends, counted from `now`).

#include "core/DeviceInfo.h"

#include <QDateTime>
#include <QString>

QString RowToolTip(const DeviceInfo &info, const QDateTime &now);
// The same, counted from the current time; the clock is read only for a held device
// (reading the local time is costly when a thousand rows are redrawn at once).
QString RowToolTip(const DeviceInfo &info);
