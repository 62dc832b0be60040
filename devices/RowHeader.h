#pragma once
// The device table's vertical header (hidden): the rows are sized to their contents, and
// the row's label counts as well. The label is the row's number, laid out anew for every
// row whenever the rows are measured again (all of them when the font or style changes);
// the size of each label is kept instead, for the header's font and style.

#include "devices/TextSizes.h"

#include <QHeaderView>

class RowHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit RowHeader(QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    // More labels than a table of a few thousand servers has.
    mutable TextSizes sizes{20000};
};
