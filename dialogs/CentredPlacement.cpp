/*
 * Works out a dialog's place from plain rectangles and then moves the widget there.
 */
#include "dialogs/CentredPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

QPoint CentredPosition(const QRect &anchor, const QSize &dialog, const QRect &screen)
{
    QPoint topLeft(anchor.x() + (anchor.width() - dialog.width()) / 2, anchor.y() + (anchor.height() - dialog.height()) / 2);
    // A dialog larger than the screen keeps its top-left corner on it.
    topLeft.setX(std::max(screen.left(), std::min(topLeft.x(), screen.right() + 1 - dialog.width())));
    // bottom() is top + height - 1, hence the + 1: on a screen from 0 to 1079 a 400 high dialog
    // starts at 680 at the lowest.
    topLeft.setY(std::max(screen.top(), std::min(topLeft.y(), screen.bottom() + 1 - dialog.height())));
    return topLeft;
}

void CentreOver(QWidget *dialog, const QWidget *anchor)
{
    if (!dialog || !anchor || !anchor->isVisible())
        return;
    const QSize frame = dialog->frameGeometry().size().expandedTo(dialog->size());
    dialog->move(CentredPosition(anchor->frameGeometry(), frame, anchor->screen()->availableGeometry()));
}
