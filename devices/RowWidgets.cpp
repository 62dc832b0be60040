#include "devices/RowWidgets.h"

#include "devices/ElidingStateWidgets.h"
#include "devices/TableColumns.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

QList<QWidget *> ChildWidgets(const QWidget *container)
{
    if (!container)
        return {};
    return container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

RowWidgets RowWidgets::Find(const QTableWidget *table, int row)
{
    RowWidgets w;
    w.iconCell = table->cellWidget(row, IconColumn);
    const QList<QWidget *> iconCell = ChildWidgets(w.iconCell);
    if (!iconCell.isEmpty())
        w.icon = qobject_cast<QLabel *>(iconCell.at(0));
    w.timeCell = table->cellWidget(row, TimeColumn);
    const QList<QWidget *> timeCell = ChildWidgets(w.timeCell);
    if (timeCell.size() >= 4) {
        w.stateLabel = qobject_cast<QLabel *>(timeCell.at(0));
        w.spinBox = qobject_cast<QSpinBox *>(timeCell.at(1));
        w.spareLabel = qobject_cast<QLabel *>(timeCell.at(2));
        w.timeBar = qobject_cast<ElidingTimeBar *>(timeCell.at(3));
    }
    w.operateCell = table->cellWidget(row, OperateColumn);
    const QList<QWidget *> operateCell = ChildWidgets(w.operateCell);
    if (!operateCell.isEmpty())
        w.button = qobject_cast<QPushButton *>(operateCell.at(0));
    if (operateCell.size() > 1)
        w.waitButton = qobject_cast<QPushButton *>(operateCell.at(1));
    return w;
}
