#include "devices/DeviceTableWidget.h"

#include "devices/RowHeader.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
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

QString DeviceTableWidget::EmptyTableText()
{
    return QCoreApplication::translate("ZarnVirtualUSB", "No print servers yet. Press Add to find yours.");
}

void DeviceTableWidget::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    if (rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap,
                     EmptyTableText());
}

// The viewport takes no language change (below); the text without rows follows it here.
void DeviceTableWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && rowCount() == 0)
        viewport()->update();
    QTableWidget::changeEvent(event);
}

bool DeviceTableWidget::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LanguageChange:
        return true;
    case QEvent::ChildAdded:
        // A cell widget is given to the viewport before it is first shown.
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
        break;
    default:
        break;
    }
    return QTableWidget::viewportEvent(event);
}

bool DeviceTableWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->parent() == viewport()) {
        // The cells do not overlap, so their order changes nothing that is drawn.
        if (event->type() == QEvent::Show)
            static_cast<QWidget *>(watched)->raise();
        else if (event->type() == QEvent::Hide)
            static_cast<QWidget *>(watched)->lower();
    }
    return QTableWidget::eventFilter(watched, event);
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
