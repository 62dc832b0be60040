/*
 * Records the last paint of each text or icon widget in the table through an application-wide
 * event filter, then compares it with what the widget would draw now. Content supplies both sides
 * of that comparison, so a widget counts as painted only if it has not changed since.
 */
#include "bench/PaintedRows.h"

#include "devices/ElidingStateWidgets.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

PaintedRows::PaintedRows(QTableWidget &watchedTable, std::function<double()> nowMs)
    : table(watchedTable), now(std::move(nowMs))
{
    // Installed on the application, so that widgets added to rows later are seen too.
    qApp->installEventFilter(this);
    // What the rows show already was drawn before the probe watched: draw it once more,
    // so a widget that a change leaves as it is counts as up to date.
    table.viewport()->repaint();
}

PaintedRows::~PaintedRows()
{
    qApp->removeEventFilter(this);
}

QString PaintedRows::Content(const QWidget *widget)
{
    if (const auto *bar = qobject_cast<const ElidingTimeBar *>(widget))
        return bar->DrawnText();
    if (const auto *stateLabel = qobject_cast<const ElidingStateLabel *>(widget))
        return stateLabel->DrawnText();
    if (const auto *button = qobject_cast<const QPushButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        // The cache key stands for the picture's contents, so exchanging the icon reads as a
        // change.
        const QPixmap icon = label->pixmap(Qt::ReturnByValue);
        return icon.isNull() ? label->text() : QStringLiteral("icon %1").arg(icon.cacheKey());
    }
    return QString();
}

// Seen before the widget paints itself, so what is recorded is what it draws.
bool PaintedRows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        const auto *widget = static_cast<const QWidget *>(watched);
        const QString content = Content(widget);
        // Replaces the widget's earlier record: only its last paint matters.
        if (!content.isEmpty() && table.viewport()->isAncestorOf(widget))
            painted.insert(widget, {content, now()});
    }
    return false;
}

double PaintedRows::PaintedUpToDateAtMs(const std::function<bool(int)> &shows, double sinceMs) const
{
    const QRect seen = table.viewport()->rect();
    double latest = sinceMs;
    int rowsSeen = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QRect rowRect = table.visualRect(table.model()->index(row, 0));
        // Rows partly in view still count.
        if (rowRect.bottom() < seen.top() || rowRect.top() > seen.bottom())
            continue;
        ++rowsSeen;
        if (!shows(row))
            return -1;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QWidget *cell = table.cellWidget(row, column);
            if (!cell)
                continue;
            for (const QWidget *widget : cell->findChildren<QWidget *>()) {
                const QString content = Content(widget);
                if (!widget->isVisible() || content.isEmpty())
                    continue;
                // No record, or one with other content, means the widget still waits for its
                // paint, so the whole answer is -1.
                const auto it = painted.constFind(widget);
                if (it == painted.constEnd() || it->content != content)
                    return -1;
                // With sinceMs 100 and paints at 90 and 130 the answer is 130; with the paint at
                // 90 alone it is 100.
                latest = std::max(latest, it->atMs);
            }
        }
    }
    // With no row in view nothing was shown, which must not pass for painted.
    return rowsSeen > 0 ? latest : -1;
}
