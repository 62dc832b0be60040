#pragma once
// One countdown step on a row's bar, at the cost a table of a thousand rows can bear
// every second.

#include <QString>

class QProgressBar;

// Gives the bar `text` and `value`. Nothing is painted at once (QProgressBar::setValue
// would repaint synchronously): the bar is redrawn with the next ordinary update, and
// only where it can be seen. Returns whether the text's width changed, the one change
// that can ask for other column widths.
bool UpdateTimeBar(QProgressBar *bar, const QString &text, int value);

// The count a countdown bar stands at, shown or out of sight (ElidingTimeBar::Count).
int TimeBarCount(const QProgressBar *bar);
