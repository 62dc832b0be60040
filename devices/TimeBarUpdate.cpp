#include "devices/TimeBarUpdate.h"

#include <QFontMetrics>
#include <QProgressBar>

bool UpdateTimeBar(QProgressBar *bar, const QString &text, int value)
{
    const QString before = bar->format();
    if (before == text && bar->value() == value)
        return false;
    const QFontMetrics metrics = bar->fontMetrics();
    const bool widthChanged = metrics.horizontalAdvance(before) != metrics.horizontalAdvance(text);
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
