#pragma once
// What the device table last drew, row by row, as the user sees it: every paint of a
// row widget on the table's viewport is recorded with what it drew (a button's text,
// a state label's or bar's drawn text, the icon) and when. A row counts as painted up to
// date when each of its shown widgets last drew what it shows now. Only rows in the
// viewport are read: rows out of view are drawn by nobody, Qt's own items neither.

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QTableWidget;
class QWidget;

class PaintedRows : public QObject
{
public:
    // `nowMs` stamps each paint; the probe watches the whole application's paint events.
    PaintedRows(QTableWidget &table, std::function<double()> nowMs);
    ~PaintedRows() override;

    // The time of the latest paint by which every row in the viewport showed what
    // `shows` asks and had drawn it, but not earlier than `sinceMs`; -1 while some row
    // has not. `shows` reads a row's widgets (e.g. its button's text).
    double PaintedUpToDateAtMs(const std::function<bool(int row)> &shows, double sinceMs) const;

    // What the widget would draw now; empty for a widget that draws no text or icon.
    static QString Content(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Painted
    {
        QString content;
        double atMs;
    };
    QTableWidget &table;
    std::function<double()> now;
    QHash<const QWidget *, Painted> painted;
};
