#pragma once
// The device table's item delegate: the size a plain text cell asks for is worked out
// once per text. Sizing the table asks every cell of every row, many times in a mass
// change (the columns, the rows' heights, each relayout of the viewport), and working a
// size out lays the text out anew each time; the thousand rows share a few hundred texts
// at most. Cells with an icon, a check box or a font of their own are sized as usual.

#include <QFont>
#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

class QStyle;

class CellSizeCache : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The sizes hold for one font, style and text wrapping; any other empties the cache.
    mutable QFont sizedFont;
    mutable const QStyle *sizedStyle = nullptr;
    mutable QStyleOptionViewItem::ViewItemFeatures sizedFeatures;
    mutable QHash<QString, QSize> sizes;
};
