#include "devices/RowIndex.h"

#include "devices/ElidingStateWidgets.h"
#include "devices/TableColumns.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

RowIndex::RowIndex(QTableWidget *tbwDevice) : table(tbwDevice)
{
    QAbstractItemModel *model = table->model();
    removalConnection = QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved,
                                         [this](const QModelIndex &, int first, int last) {
                                             for (int row = first; row <= last; ++row)
                                                 Forget(row);
                                         });
    resetConnection = QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, [this] { Clear(); });
}

RowIndex::~RowIndex()
{
    QObject::disconnect(removalConnection);
    QObject::disconnect(resetConnection);
}

QList<const QObject *> RowIndex::Senders(const RowWidgets &widgets)
{
    return {widgets.spinBox, widgets.button, widgets.waitButton, widgets.timeBar};
}

void RowIndex::Add(int row, const QString &ip, const RowWidgets &widgets)
{
    const QTableWidgetItem *recordItem = table->item(row, IconColumn);
    if (!recordItem)
        return;
    Forget(row);
    rows.insert(recordItem, Row{QPersistentModelIndex(table->model()->index(row, IconColumn)), ip, widgets, {}});
    rowsOfIp[ip].append(recordItem);
    for (const QObject *sender : Senders(widgets)) {
        if (sender)
            rowOfWidget.insert(sender, recordItem);
    }
}

void RowIndex::Forget(int row)
{
    const QTableWidgetItem *recordItem = table->item(row, IconColumn);
    const auto known = rows.find(recordItem);
    if (known == rows.end())
        return;
    const auto ofIp = rowsOfIp.find(known->ip);
    if (ofIp != rowsOfIp.end()) {
        ofIp->removeAll(recordItem);
        if (ofIp->isEmpty())
            rowsOfIp.erase(ofIp);
    }
    for (const QObject *sender : Senders(known->widgets))
        rowOfWidget.remove(sender);
    rows.erase(known);
}

void RowIndex::Clear()
{
    rows.clear();
    rowsOfIp.clear();
    rowOfWidget.clear();
}

RowIndex::Row *RowIndex::At(int row)
{
    const auto known = rows.find(table->item(row, IconColumn));
    return known == rows.end() ? nullptr : &*known;
}

const RowIndex::Row *RowIndex::At(int row) const
{
    const auto known = rows.constFind(table->item(row, IconColumn));
    return known == rows.constEnd() ? nullptr : &*known;
}

int RowIndex::RowOfIp(const QString &ip) const
{
    int first = -1;
    const auto ofIp = rowsOfIp.constFind(ip);
    if (ofIp == rowsOfIp.constEnd())
        return first;
    for (const QTableWidgetItem *recordItem : *ofIp) {
        const int row = RowOfItem(recordItem);
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

int RowIndex::RowOfWidget(const QObject *widget) const
{
    const auto known = rowOfWidget.constFind(widget);
    if (known == rowOfWidget.constEnd())
        return -1;
    return RowOfItem(*known);
}

int RowIndex::RowOfItem(const QTableWidgetItem *recordItem) const
{
    const auto known = rows.constFind(recordItem);
    return known == rows.constEnd() ? -1 : known->place.row();
}
