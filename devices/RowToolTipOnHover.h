#pragma once
// Shows a table row's tooltip when it is asked for, put together at that moment: a text kept
// on every row would be built again at each redraw of a thousand rows, and would still go
// stale in between as the row's time left counts down. A state widget under the pointer adds
// its own lines above it (StateToolTipHead). Cells with a tooltip of their own (the buttons)
// answer for themselves.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractItemView;

class RowToolTipOnHover : public QObject
{
    Q_OBJECT

public:
    // `rowText` gives the tooltip of a row as it is now; empty: the row has none.
    RowToolTipOnHover(QAbstractItemView *view, std::function<QString(int row)> rowText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractItemView> view;
    std::function<QString(int row)> rowText;
};
