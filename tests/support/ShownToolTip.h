#pragma once
// The tooltip a user sees when the pointer rests on a widget: the tooltip event goes, as the
// desktop sends it, to the innermost widget at that point, and on to its parents until one
// answers. Empty when none is shown.

#include <QPoint>
#include <QString>

class QTableWidget;
class QWidget;

QString ShownToolTip(QWidget *widget, const QPoint &pos);
// At the widget's centre.
QString ShownToolTip(QWidget *widget);
// At the centre of a table's cell: on its cell widget, else where its item is drawn.
QString ShownCellToolTip(QTableWidget *table, int row, int column);
