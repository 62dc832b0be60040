#include "devices/TimeBarUpdate.h"

#include "devices/ElidingStateWidgets.h"
#include "devices/OccupancyTexts.h"

#include <QFontMetrics>
#include <QProgressBar>

namespace {

// Desktop fonts draw their digits at one width, so a countdown step that changes only
// digits keeps the text's width and needs no measuring (which means shaping the text).
bool DifferOnlyInDigits(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i) && !(a.at(i).isDigit() && b.at(i).isDigit()))
            return false;
    }
    return true;
}

// QProgressBar::setValue asks the style whether the new value shows, unless it is an end
// of the bar's range; under the table's style sheet that costs more than the rest of a step,
// a thousand times a second. Called while the bar draws nothing (hidden, or its updates
// off): the range is narrowed to the value for the step, then put back.
void SetValueUnchecked(QProgressBar *bar, int value)
{
    const int minimum = bar->minimum();
    const int maximum = bar->maximum();
    // Outside the range the bar ignores the value; at an end, or on a busy indicator
    // (0 to 0, which keeps any value), it asks the style nothing.
    if (value <= minimum || value >= maximum) {
        bar->setValue(value);
        return;
    }
    bar->setRange(value, value); // the old value lies outside: the bar resets, silently
    bar->setValue(value);
    bar->setRange(minimum, maximum);
}

} // namespace

bool UpdateTimeBar(QProgressBar *bar, const QString &text, int value)
{
    const QString before = bar->format();
    if (before == text && bar->value() == value)
        return false;
    const auto widthDiffers = [bar, &before, &text] {
        const QFontMetrics metrics = bar->fontMetrics();
        return metrics.horizontalAdvance(before) != metrics.horizontalAdvance(text);
    };
    const bool widthChanged = !DifferOnlyInDigits(before, text) && widthDiffers();
    // With updates off a shown bar only records the new value; turning them on again asks
    // for one deferred update of the bar. A bar out of sight (most rows of a long table)
    // draws nothing anyway.
    const bool shown = bar->isVisible();
    if (shown)
        bar->setUpdatesEnabled(false);
    bar->setFormat(text);
    SetValueUnchecked(bar, value);
    if (shown)
        bar->setUpdatesEnabled(true);
    if (widthChanged)
        bar->updateGeometry();
    return widthChanged;
}

bool StepCountdown(ElidingTimeBar *bar, int count, const OccupancyTexts &texts, const DeviceInfo &info)
{
    if (bar->OutOfSight()) {
        bar->CountOutOfSight(count);
        return false;
    }
    return UpdateTimeBar(bar, texts.Countdown(info, count), count);
}

int TimeBarCount(const QProgressBar *bar)
{
    const auto *eliding = qobject_cast<const ElidingTimeBar *>(bar);
    return eliding ? eliding->Count() : bar->value();
}
