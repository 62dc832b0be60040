#pragma once
// The device table's vertical header (hidden): the rows are sized to their contents, and
// Qt asks the header as well for the room of each row's label. The label is the row's
// number, laid out anew for every row whenever the rows are measured again (each time the
// table's height changes, as with a language switch that changes the menu bar's font);
// the size of each label is kept instead, for the header's font and style.
// The table asks a hidden header to update its geometry at each of its own relayouts
// (every column resize, every change of the viewport), and a header that sizes its rows
// to their contents then measures all of them again: a thousand rows, several times in a
// language switch. A row's height does not depend on the table's geometry, so the hidden
// header leaves that out; the rows are measured when they are added, when the font or
// style changes, and by the table's owner for the rows whose contents it changed.

#include "devices/TextSizes.h"

#include <QHeaderView>

class RowHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit RowHeader(QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void updateGeometries() override;

private:
    // More labels than a table of a few thousand servers has.
    mutable TextSizes sizes{20000};
};
