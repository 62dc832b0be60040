#pragma once
// The widgets of one row of the device table, found by their places in its cells (the
// row layout is described in devices/DeviceTableView.h), and what the row's cells ask for.

#include <QList>

#include <array>

class QLabel;
class ElidingTimeBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;

struct RowWidgets
{
    // The containers of the cells that hold widgets.
    QWidget *iconCell = nullptr;
    QWidget *timeCell = nullptr;
    QWidget *operateCell = nullptr;
    QLabel *icon = nullptr;
    QLabel *stateLabel = nullptr;
    QSpinBox *spinBox = nullptr;
    QLabel *spareLabel = nullptr;
    ElidingTimeBar *timeBar = nullptr;
    QPushButton *button = nullptr;
    QPushButton *waitButton = nullptr; // "Connect when free", beside the operate button
    bool complete() const { return stateLabel && spinBox && spareLabel && timeBar && button; }

    static RowWidgets Find(const QTableWidget *table, int row);
};

// The child widgets of a cell container in creation order (its layout comes after them).
QList<QWidget *> ChildWidgets(const QWidget *container);

// What a row's cells ask for: each column's width, and the row's height.
struct RowNeeds
{
    std::array<int, 5> widths{};
    int height = 0;
};
