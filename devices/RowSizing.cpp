#include "devices/RowSizing.h"

#include "devices/TableColumns.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <numeric>

namespace {

// Tells of the watched widget's font or style changing.
class FontAndStyleWatch : public QObject
{
public:
    FontAndStyleWatch(QObject *watched, std::function<void()> changed) : onChange(std::move(changed))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            onChange();
        return false;
    }

private:
    std::function<void()> onChange;
};

} // namespace

RowSizing::RowSizing(QTableWidget *tbwDevice, RowIndex &rows) : table(tbwDevice), rowIndex(rows)
{
    resizeTimer.setSingleShot(true);
    resizeTimer.setInterval(0);
    QObject::connect(&resizeTimer, &QTimer::timeout, [this] { ResizeNow(); });
    fontAndStyleWatch = std::make_unique<FontAndStyleWatch>(table, [this] { MeasureAllSoon(); });
    // The rows that stay may need narrower columns; the index forgets the removed ones.
    removalConnection = QObject::connect(table->model(), &QAbstractItemModel::rowsRemoved, [this] { SizeSoon(); });
    resetConnection = QObject::connect(table->model(), &QAbstractItemModel::modelReset, [this] { MeasureAllSoon(); });
}

RowSizing::~RowSizing()
{
    QObject::disconnect(removalConnection);
    QObject::disconnect(resetConnection);
}

// Rows and the columns that are not stretched are sized by the deferred sizing, to the
// needs it measures for the rows that changed. Left to size themselves to their contents,
// the headers would measure every row anew at each relayout of the table (the hidden
// headers are asked to update at every one) and at each row added.
void RowSizing::ApplyHeaderSizing()
{
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    for (int column : {IconColumn, IpColumn, OperateColumn})
        header->setSectionResizeMode(column, QHeaderView::Fixed);
}

void RowSizing::MeasureAllSoon()
{
    measureAllRows = true;
    SizeSoon();
}

void RowSizing::RefitSoon(int row)
{
    rowsToFit.append(QPersistentModelIndex(table->model()->index(row, IconColumn)));
    SizeSoon();
}

void RowSizing::RefitRowOf(const QObject *cellWidget)
{
    const int row = rowIndex.RowOfWidget(cellWidget);
    if (row >= 0)
        RefitSoon(row);
    else
        MeasureAllSoon();
}

void RowSizing::SizeSoon()
{
    if (!resizeTimer.isActive())
        resizeTimer.start();
}

void RowSizing::SetResizedCallback(std::function<void()> callback)
{
    resized = std::move(callback);
}

void RowSizing::ResizeNow()
{
    resizeTimer.stop();
    if (!table)
        return;
    QHeaderView *rowHeader = table->verticalHeader();
    for (int row : RowsToMeasure()) {
        RowIndex::Row *known = rowIndex.At(row);
        if (!known)
            continue;
        known->needs = MeasureRow(row);
        // As a header sizing rows to their contents: its own label counts too.
        const int height = qMax(known->needs.height, rowHeader->sectionSizeHint(row));
        rowHeader->resizeSection(row, qBound(rowHeader->minimumSectionSize(), height, rowHeader->maximumSectionSize()));
    }
    // The stretched columns share out the room the others leave: only the others are sized.
    const QVector<int> needs = ColumnNeeds();
    QHeaderView *header = table->horizontalHeader();
    for (int column = 0; column < needs.size(); ++column) {
        if (header->sectionResizeMode(column) == QHeaderView::Stretch)
            continue;
        int width = qMax(needs.at(column), header->sectionSizeHint(column));
        if (column == keptColumn && table->isVisible())
            width = qMax(width, header->sectionSize(column));
        header->resizeSection(column, width);
    }
    if (resized)
        resized();
}

// Each row that changed is measured once, for the columns and for its own height; after a
// change that may touch them all, every row is.
QVector<int> RowSizing::RowsToMeasure()
{
    QVector<int> rows;
    if (measureAllRows) {
        // Every known row lies in the table: each of them is measured anew.
        rows.resize(table->rowCount());
        std::iota(rows.begin(), rows.end(), 0);
    } else {
        rows.reserve(rowsToFit.size());
        for (const QPersistentModelIndex &index : qAsConst(rowsToFit)) {
            if (index.isValid())
                rows.append(index.row());
        }
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    measureAllRows = false;
    rowsToFit.clear();
    return rows;
}

// What each cell asks for, as the table measures a cell for its row or column: a cell
// widget's need within its bounds, or else its item's need, through the delegate. (The
// table would take the larger of both for a cell widget too; the cell widgets cover items
// without text, and asking the delegate makes the view put its drawing options together
// anew for each cell.)
RowNeeds RowSizing::MeasureRow(int row) const
{
    static_assert(std::tuple_size<decltype(RowNeeds::widths)>::value == ColumnCount, "a width per column");
    // Public on the base class.
    const QAbstractItemView *view = table.data();
    const int grid = table->showGrid() ? 1 : 0;
    RowNeeds needs;
    const int columns = qMin(int(ColumnCount), table->columnCount());
    for (int column = 0; column < columns; ++column) {
        const QWidget *widget = table->cellWidget(row, column);
        const QSize need = widget
                               ? widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize())
                               : view->sizeHintForIndex(table->model()->index(row, column));
        needs.widths[column] = need.width() + grid;
        needs.height = qMax(needs.height, need.height() + grid);
    }
    return needs;
}

QVector<int> RowSizing::ColumnNeeds() const
{
    QVector<int> needs(table->columnCount(), 0);
    const int columns = qMin(int(ColumnCount), needs.size());
    for (const RowIndex::Row &row : rowIndex.Rows()) {
        for (int column = 0; column < columns; ++column)
            needs[column] = qMax(needs.at(column), row.needs.widths[column]);
    }
    return needs;
}

void RowSizing::KeepFromNarrowing(int column)
{
    keptColumn = column;
}

// Stretched columns share the free width equally, so each must get the widest one's need.
int RowSizing::RequiredWidth() const
{
    if (!table)
        return 0;
    const QVector<int> columnNeeds = ColumnNeeds();
    const QHeaderView *header = table->horizontalHeader();
    // The table's style sheet frames its (hidden) header too, which narrows the room it shares out.
    int width = 2 * table->frameWidth() + 2 * header->frameWidth();
    int stretched = 0;
    int widestStretched = 0;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int need = columnNeeds.at(column);
        if (header->sectionResizeMode(column) == QHeaderView::Stretch) {
            ++stretched;
            widestStretched = qMax(widestStretched, need);
        } else {
            width += qMax(need, header->sectionSize(column));
        }
    }
    width += stretched * widestStretched;
    if (table->verticalScrollBar()->isVisible())
        width += table->verticalScrollBar()->width();
    return width;
}

void RowSizing::FitButtonWidth(QPushButton *button)
{
    const QFont font = button->font();
    const QString text = button->text();
    const QSize size =
        buttonTextSizes.Of(text, font, nullptr, 0, [&] { return QFontMetrics(font).boundingRect(text).size(); });
    button->setFixedWidth(size.width() + 30);
}
