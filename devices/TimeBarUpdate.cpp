#include "devices/TimeBarUpdate.h"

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

} // namespace

bool UpdateTimeBar(QProgressBar *bar, const QString &text, int value)
{
    const QString before = bar->format();
    if (before == text && bar->value() == value)
        return false;
    const QFontMetrics metrics = bar->fontMetrics();
    const bool widthChanged = !DifferOnlyInDigits(before, text)
        && metrics.horizontalAdvance(before) != metrics.horizontalAdvance(text);
    // With updates off the bar only records the new value; turning them on again asks
    // for one deferred update of the bar.
    bar->setUpdatesEnabled(false);
    bar->setFormat(text);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
    if (widthChanged)
        bar->updateGeometry();
    return widthChanged;
}
