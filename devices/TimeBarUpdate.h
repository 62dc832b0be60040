#pragma once
// One countdown step on a row's bar, at the cost a table of a thousand rows can bear
// every second.

#include <QString>

class ElidingTimeBar;
class OccupancyTexts;
class QProgressBar;
struct DeviceInfo;

// Gives the bar `text` and `value`. Nothing is painted at once (QProgressBar::setValue
// would repaint synchronously): the bar is redrawn with the next ordinary update, and
// only where it can be seen. Returns whether the text's width changed, the one change
// that can ask for other column widths.
bool UpdateTimeBar(QProgressBar *bar, const QString &text, int value);

// One step of a row's countdown to `count`. A bar out of sight (its row far from the table's
// viewport, or in a hidden window) only counts: putting a thousand texts together a second
// would cost more than the rest of the tick, and the bar asks for its text once it is shown.
// A bar in sight is given the count and its text for the record (UpdateTimeBar). Returns
// whether the text's width changed.
bool StepCountdown(ElidingTimeBar *bar, int count, const OccupancyTexts &texts, const DeviceInfo &info);

// The count a countdown bar stands at, shown or out of sight: the one way to read it (an
// ElidingTimeBar's value() lags while it counts out of sight).
int TimeBarCount(const QProgressBar *bar);
