#include "devices/RowHeader.h"

#include <QAbstractItemModel>
#include <QStyle>

namespace {
// More labels than a table of a few thousand servers has; past it the sizes start over.
constexpr int kMostLabels = 20000;
}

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
    if (font() != sizedFont || style() != sizedStyle || sizes.size() >= kMostLabels) {
        sizes.clear();
        sizedFont = font();
        sizedStyle = style();
    }
    const QString label = headerModel->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    auto it = sizes.constFind(label);
    if (it == sizes.constEnd())
        it = sizes.insert(label, QHeaderView::sectionSizeFromContents(logicalIndex));
    return *it;
}
