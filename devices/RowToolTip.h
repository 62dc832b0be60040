#pragma once
// The tooltip of a table row: which server it is, and for a held device who holds it
// and how long for yet, in the "4:10" form the tray and the notifications use.

#include "core/DeviceInfo.h"

#include <QString>

// `secondsLeft`: the count the row's countdown stands at now (TimeBarCount); a negative
// count is not known.
QString RowToolTip(const DeviceInfo &info, int secondsLeft);
