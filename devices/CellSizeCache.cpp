#include "devices/CellSizeCache.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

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
    return sizes.Of(index.data(Qt::DisplayRole).toString(), option.font, style, int(option.features),
                    [&] { return QStyledItemDelegate::sizeHint(option, index); });
}
