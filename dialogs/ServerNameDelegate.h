#pragma once
// Draws the Add dialog's list of found servers as "name (address)"; each entry's text,
// the value the dialog takes, stays the address.

#include <QStyledItemDelegate>

class ServerNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The item data role that holds a server's name.
    static constexpr int kNameRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    // What an entry of the list shows.
    static QString DisplayedText(const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
