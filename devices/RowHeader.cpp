#include "devices/RowHeader.h"

#include <QAbstractItemModel>

RowHeader::RowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent) {}

QSize RowHeader::sectionSizeFromContents(int logicalIndex) const
{
    const QAbstractItemModel *headerModel = model();
    if (!headerModel || (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex))
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    // Only a plain text label: a font or icon of its own is measured as usual.
    for (int role : {Qt::FontRole, Qt::DecorationRole}) {
        if (headerModel->headerData(logicalIndex, orientation(), role).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
    }
    const QString label = headerModel->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    return sizes.Of(label, font(), style(), 0, [&] { return QHeaderView::sectionSizeFromContents(logicalIndex); });
}
