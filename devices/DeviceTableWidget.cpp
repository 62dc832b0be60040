#include "devices/DeviceTableWidget.h"

#include "devices/RowHeader.h"

#include <QEvent>
#include <QScopedValueRollback>

DeviceTableWidget::DeviceTableWidget(QWidget *parent) : QTableWidget(parent)
{
    // As the header QTableView makes by itself.
    auto *rowHeader = new RowHeader(this);
    rowHeader->setSectionsClickable(true);
    rowHeader->setHighlightSections(true);
    setVerticalHeader(rowHeader);
}

QRect DeviceTableWidget::visualRect(const QModelIndex &index) const
{
    const QRect rect = QTableWidget::visualRect(index);
    if (!placingCellWidgets || !rect.isValid())
        return rect;
    // Half a viewport of rows above and below stay shown, so a short scroll shows no
    // widget that was hidden.
    const int height = viewport()->height();
    const int margin = height / 2;
    const bool near = rect.bottom() >= -margin && rect.top() < height + margin;
    return near ? rect : QRect();
}

bool DeviceTableWidget::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        return true;
    return QTableWidget::viewportEvent(event);
}

void DeviceTableWidget::updateEditorGeometries()
{
    const QScopedValueRollback<bool> placing(placingCellWidgets, true);
    QTableWidget::updateEditorGeometries();
}

// Scrolling moves the cell widgets with the viewport; rows that come near it need showing.
void DeviceTableWidget::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    if (dy != 0)
        updateEditorGeometries();
}
