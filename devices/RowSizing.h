#pragma once
// Sizes the device table's rows, and its columns that are not stretched, to what their cells
// ask for. Measuring is costly with many rows: each row's needs are kept in the row index,
// and the requests made during one pass of the event loop are served once, at its end, by
// measuring only the rows that changed since (every row after a change that may touch them
// all: the table's font or style, its reset). GUI thread only.

#include "devices/RowIndex.h"
#include "devices/TextSizes.h"

#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

class QObject;
class QPushButton;

class RowSizing
{
public:
    RowSizing(QTableWidget *table, RowIndex &rows);
    ~RowSizing();
    RowSizing(const RowSizing &) = delete;
    RowSizing &operator=(const RowSizing &) = delete;

    // The headers' section modes; once, as the table is configured.
    void ApplyHeaderSizing();

    // Every row is measured again at the next sizing.
    void MeasureAllSoon();
    // The row's contents changed: it is measured again at the next sizing.
    void RefitSoon(int row);
    // The same for the row of the cell widget (every row when it is in none).
    void RefitRowOf(const QObject *cellWidget);
    // Sizes now what was asked for.
    void ResizeNow();
    // Called after each column sizing, when the texts' needs may have changed.
    void SetResizedCallback(std::function<void()> callback);
    // The table's width at which every column gets the room its contents ask for
    // (the rows' needs as the last sizing measured them).
    int RequiredWidth() const;

    // A button as wide as its text and a margin.
    void FitButtonWidth(QPushButton *button);
    // While the table is shown, the column only grows (the operate column: its buttons stay
    // where they are as other rows change state); hidden, it takes its contents' width again.
    void KeepFromNarrowing(int column);

private:
    void SizeSoon();
    // The one rule of what is measured again: which rows, and whether the needs kept so far
    // still count.
    QVector<int> RowsToMeasure();
    RowNeeds MeasureRow(int row) const;
    // What each column's contents ask for: the widest need of its rows.
    QVector<int> ColumnNeeds() const;

    QPointer<QTableWidget> table;
    RowIndex &rowIndex;
    QTimer resizeTimer;
    std::function<void()> resized;
    int keptColumn = -1;
    // Rows redrawn since the last sizing (a row redrawn twice is listed twice), or all of them.
    QVector<QPersistentModelIndex> rowsToFit;
    bool measureAllRows = true;
    // Measures every row again when the table's font or style changes.
    std::unique_ptr<QObject> fontAndStyleWatch;
    QMetaObject::Connection removalConnection;
    QMetaObject::Connection resetConnection;
    // The buttons' texts in both languages.
    TextSizes buttonTextSizes{64};
};
