#pragma once
// The main window's device table: a table widget that keeps the cell widgets of
// only the rows in or near its viewport shown. With a thousand rows of about ten
// widgets each, every shown widget that moves or repaints makes Qt walk all its
// shown siblings on the viewport; hidden ones take no repaint or relayout and are
// passed over at once. Rows come back into view shown and in place whenever they
// scroll, resize or move into it. The cell widgets themselves, their values and
// size hints are left alone, so the rows' logic and the column sizing see every row.
// The shown cell widgets are kept last among the viewport's children: Qt's repaint of
// a widget walks every sibling after it, looking for one that covers it, and with the
// hidden ones after them each bar repainted by the countdown would walk them all.
// Its vertical header keeps the size of each row's label (devices/RowHeader.h).
// Without rows (as at the first start) it says how to add a server.

#include <QTableWidget>

class DeviceTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit DeviceTableWidget(QWidget *parent = nullptr);

    // While the cell widgets are placed, a row far from the viewport has no rect,
    // which makes the base class hide its widgets; otherwise the real rect.
    QRect visualRect(const QModelIndex &index) const override;

    // What the table says while it has no rows.
    static QString EmptyTableText();

protected:
    // A language change stops at the viewport: none of the rows' widgets translates itself,
    // the table's owner draws the rows anew (a slice at a time), and passed on the change
    // would reach the ten or so widgets of every row at once.
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Restacks a cell widget of the viewport as it is shown or hidden (the table watches
    // each widget the viewport is given).
    bool eventFilter(QObject *watched, QEvent *event) override;
    void updateEditorGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool placingCellWidgets = false;
};
