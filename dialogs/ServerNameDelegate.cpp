/*
 * Changes only the text an entry is drawn with, after the base class has filled the option from
 * the model.
 */
#include "dialogs/ServerNameDelegate.h"

#include "core/ServerLabel.h"

QString ServerNameDelegate::DisplayedText(const QModelIndex &index)
{
    return ServerLabel(index.data(kNameRole).toString(), index.data(Qt::DisplayRole).toString());
}

void ServerNameDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = DisplayedText(index);
}
