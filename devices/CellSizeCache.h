#pragma once
// The device table's item delegate: the size a plain text cell asks for is worked out
// once per text. Sizing the table asks every cell of every row, many times in a mass
// change (the columns, the rows' heights, each relayout of the viewport), and working a
// size out lays the text out anew each time. Cells with an icon, a check box or a font
// of their own are sized as usual.

#include "devices/TextSizes.h"

#include <QStyledItemDelegate>

class CellSizeCache : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // More texts than a table of a few thousand servers shows.
    mutable TextSizes sizes{20000};
};
