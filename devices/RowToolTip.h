#pragma once
// The tooltip of a table row: which server it is, and for a held device who holds it
// and until when (the time of day the countdown ends, counted from `now`).

#include "core/DeviceInfo.h"

#include <QDateTime>
#include <QString>

QString RowToolTip(const DeviceInfo &info, const QDateTime &now);
