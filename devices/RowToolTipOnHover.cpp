#include "devices/RowToolTipOnHover.h"

#include "devices/ElidingStateWidgets.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

RowToolTipOnHover::RowToolTipOnHover(QAbstractItemView *itemView, std::function<QString(int row)> textOfRow)
    : view(itemView), rowText(std::move(textOfRow))
{
    // Watching the viewport sees the question before the view's own item tooltips, and
    // after every cell widget without a tooltip of its own passed it on to its parent.
    itemView->viewport()->installEventFilter(this);
}

bool RowToolTipOnHover::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || !view || watched != view->viewport())
        return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = view->indexAt(help->pos());
    const QString text = index.isValid() ? rowText(index.row()) : QString();
    if (text.isEmpty())
        return false;
    const QString head = StateToolTipHead(view->viewport()->childAt(help->pos()));
    // Bound to the cell, so that the next cell is asked anew as the pointer moves on.
    QToolTip::showText(help->globalPos(), head.isEmpty() ? text : head + QStringLiteral("\n\n") + text,
                       view->viewport(), view->visualRect(index));
    return true;
}
