#pragma once
// What the device table keeps of each of its rows: its place, its address, its widgets and
// what its cells asked for when the sizing last measured it. A row is found by its address,
// by any of its widgets that send signals, or by its place. Add, Forget and Clear are the
// one place that says what a row brings and what its removal or the table's reset drops.
// The index follows the table's model by itself: rows about to be removed are forgotten,
// and a reset (clear(), clearContents(): items and cell widgets are deleted, the rows stay)
// forgets every row. GUI thread only.

#include "devices/RowWidgets.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QString>

class QObject;
class QTableWidget;
class QTableWidgetItem;

class RowIndex
{
public:
    struct Row
    {
        // Follows the row through insertions and removals above it.
        QPersistentModelIndex place;
        QString ip;
        RowWidgets widgets;
        RowNeeds needs;
    };

    explicit RowIndex(QTableWidget *table);
    ~RowIndex();
    RowIndex(const RowIndex &) = delete;
    RowIndex &operator=(const RowIndex &) = delete;

    // The row at `row`, which already carries its record item and its widgets.
    void Add(int row, const QString &ip, const RowWidgets &widgets);
    void Forget(int row);
    void Clear();

    // The known row at `row`, or null.
    Row *At(int row);
    const Row *At(int row) const;
    // First row (from the top) showing `ip`, or -1.
    int RowOfIp(const QString &ip) const;
    // Row of one of its widgets, or -1.
    int RowOfWidget(const QObject *widget) const;
    // The rows known, in no order.
    const QHash<const QTableWidgetItem *, Row> &Rows() const { return rows; }
    int Size() const { return rows.size(); }

private:
    // The widgets of a row that send signals, by which the row is found.
    static QList<const QObject *> Senders(const RowWidgets &widgets);
    int RowOfItem(const QTableWidgetItem *recordItem) const;

    QTableWidget *table;
    // By the item that carries the row's record: it lives exactly as long as the row.
    QHash<const QTableWidgetItem *, Row> rows;
    QHash<QString, QList<const QTableWidgetItem *>> rowsOfIp;
    QHash<const QObject *, const QTableWidgetItem *> rowOfWidget;
    QMetaObject::Connection removalConnection;
    QMetaObject::Connection resetConnection;
};
