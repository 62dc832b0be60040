#include "devices/CellSizeCache.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

// More texts than a table of a few thousand servers shows; past it the cache starts over.
constexpr int kMostTexts = 20000;

bool IsPlainText(const QModelIndex &index)
{
    for (int role : {Qt::DecorationRole, Qt::CheckStateRole, Qt::FontRole, Qt::SizeHintRole}) {
        if (index.data(role).isValid())
            return false;
    }
    return true;
}

} // namespace

QSize CellSizeCache::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!IsPlainText(index))
        return QStyledItemDelegate::sizeHint(option, index);
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    if (style != sizedStyle || option.font != sizedFont || option.features != sizedFeatures
        || sizes.size() >= kMostTexts) {
        sizes.clear();
        sizedStyle = style;
        sizedFont = option.font;
        sizedFeatures = option.features;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    auto it = sizes.constFind(text);
    if (it == sizes.constEnd())
        it = sizes.insert(text, QStyledItemDelegate::sizeHint(option, index));
    return *it;
}
