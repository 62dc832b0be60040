#pragma once
// One countdown step on a row's bar, at the cost a table of a thousand rows can bear
// every second.

#include <QString>

class ElidingTimeBar;
class QProgressBar;

// Gives the bar `text` and `value`. Nothing is painted at once (QProgressBar::setValue
// would repaint synchronously): the bar is redrawn with the next ordinary update, and
// only where it can be seen. Returns whether the text's width changed, the one change
// that can ask for other column widths.
bool UpdateTimeBar(QProgressBar *bar, const QString &text, int value);

// Gives a bar out of sight only its new value, at a fraction of UpdateTimeBar's cost; the
// text follows once the bar is shown (ElidingTimeBar::TextWanted).
void StepTimeBarOutOfSight(ElidingTimeBar *bar, int value);
