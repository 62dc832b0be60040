/*
 * Sends a synthetic tooltip event to the widget under a point and reads back what QToolTip shows.
 * Delivery is synchronous, so the result can be read straight after sending.
 */
#include "tests/support/ShownToolTip.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTableWidget>
#include <QToolTip>

QString ShownToolTip(QWidget *widget, const QPoint &pos)
{
    QToolTip::hideText();
    QWidget *target = widget->childAt(pos);
    if (!target)
        target = widget;
    // The event needs the target's own coordinates: with a direct child at (10,20), pos (15,30)
    // becomes (5,10).
    const QPoint at = target->mapFrom(widget, pos);
    QHelpEvent event(QEvent::ToolTip, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QString ShownToolTip(QWidget *widget)
{
    return ShownToolTip(widget, widget->rect().center());
}

QString ShownCellToolTip(QTableWidget *table, int row, int column)
{
    if (QWidget *cell = table->cellWidget(row, column))
        return ShownToolTip(cell);
    // visualRect is in viewport coordinates, so the viewport, not the table, must be the starting
    // widget.
    return ShownToolTip(table->viewport(), table->visualRect(table->model()->index(row, column)).center());
}
