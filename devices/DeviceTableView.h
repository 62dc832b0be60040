#pragma once
// The rows of the device table: one per added server, built from its record
// and redrawn from it. Works on the main window's table widget; each new row's
// spin box and operate button are handed to the owner's connector, which
// connects them to its slots. The view lives no longer than the table. GUI
// thread only; takes no lock.
//
// Row layout (other code may rely on it):
//   column 0: container with the state icon label; item whose Qt::UserRole
//             data is the row's DeviceInfo * (the record stays in the registry)
//   column 1: display name, column 2: address
//   column 3: container whose child widgets are, in order, the state label,
//             the time spin box, a spare label and the countdown bar
//   column 4: container whose first child widget is the operate button, the second
//             the "Connect when free" button (shown only while another computer holds it)

#include "core/DeviceInfo.h"
#include "devices/RowIndex.h"
#include "devices/RowSizing.h"
#include "devices/RowWaits.h"
#include "devices/TimeBarMap.h"

#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTableWidget>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QObject;
class ElidingTimeBar;
class QPushButton;
class QSpinBox;
class RowToolTipOnHover;

class DeviceTableView
{
public:
    // Connects a new row's widgets to their owner; called once per row, before it shows.
    using RowConnector = std::function<void(QSpinBox *spinBox, QPushButton *button)>;

    // An empty connector leaves the rows unconnected.
    DeviceTableView(QTableWidget *tbwDevice, TimeBarMap &mapTimeBar, RowConnector connector);
    ~DeviceTableView();
    DeviceTableView(const DeviceTableView &) = delete;
    DeviceTableView &operator=(const DeviceTableView &) = delete;

    // Columns, headers, selection and editing of the table; once, before rows are added.
    void Configure();

    // Appends a row for the record (shown Offline until its first redraw).
    // An empty display name becomes the address, in the record itself.
    bool AddDeviceToTable(DeviceInfo *pDeviceInfo);
    // Draws the icon of states 0 to 4; any other state leaves the label as it is.
    bool SetState(QLabel *label, int iState);
    // Shows state in columns 3 and 4 of row.
    bool SetTimeState(int row, int state);
    // Redraws the marked rows: the row showing strIp, or every row when none does.
    bool UpdateDeviceToTable(const QString &strIp);
    // Redraws every row in steps, the rows in view first: a round begins with
    // BeginRedrawingAll(), and each RedrawSomeRows() goes on until outOfTime() says stop
    // (after one row at least), true once the round is done. A row added meanwhile is drawn
    // as it is added; one removed is passed over.
    void BeginRedrawingAll();
    bool RedrawSomeRows(const std::function<bool()> &outOfTime);

    DeviceInfo *RecordAt(int row) const;
    // First row (from the top) showing strIp, or -1.
    int RowOfIp(const QString &strIp) const;
    // Row of a signal's sender, or -1.
    int RowOfOperateButton(const QObject *button) const;
    int RowOfSpinBox(const QObject *spinBox) const;
    QSpinBox *SpinBoxAt(int row) const;
    QPushButton *OperateButtonAt(int row) const;
    ElidingTimeBar *TimeBarAt(int row) const;
    // The seconds the row's countdown stands at, shown or out of sight; none without a bar.
    std::optional<int> SecondsLeftAt(int row) const;
    QLabel *StateLabelAt(int row) const;
    QLabel *IconLabelAt(int row) const;
    bool RemoveRow(int row);

    // The "Connect when free" button beside a row's Forced Disconnect; its choice goes
    // to the callback with the row's address.
    void SetWaitChosenCallback(std::function<void(const QString &strIp, bool bWanted)> callback);
    QPushButton *WaitButtonAt(int row) const;
    // Sets the button's check mark without reporting it.
    void SetWaitChecked(int row, bool checked);

    // The button of a row that can connect tells the occupancy time its spin box holds.
    void ShowConnectToolTip(int row);

    // How long a row waits at most for the answer to its button's click.
    static constexpr qint64 kWaitLimitMs = 10000;
    // Shows on the row's (disabled) button what its click waits for ("Requesting…"), until
    // the row is redrawn or the wait limit has passed (nowMs: any steady clock).
    void ShowWaiting(int row, const QString &text, qint64 nowMs);
    bool IsWaiting(int row) const;
    // Redraws from its record every row whose wait has run out by nowMs, so its button
    // can be used again when no answer came.
    void EndExpiredWaits(qint64 nowMs);

    // Sizing rows and columns is costly with many rows: requests made during one pass of
    // the event loop are served once, at its end. This one measures every row again; a row
    // the view redraws is measured by itself.
    void ScheduleResizeColumns();
    // The same for the one row of the cell widget (every row when it is in none).
    void RefitRowOf(const QObject *cellWidget);
    void ResizeColumnsToContents();
    // Called after each column sizing, when the texts' needs may have changed.
    void SetColumnsResizedCallback(std::function<void()> callback);
    // The table's width at which every column gets the room its contents ask for
    // (the rows' needs as the last sizing measured them).
    int RequiredWidth() const;

private:
    static QPixmap StateIcon(const QString &path);
    RowWidgets WidgetsAt(int row) const;
    QWidget *NewIconCell(const DeviceInfo &info);
    QWidget *NewTimeCell(const DeviceInfo &info, QSpinBox *&spinBox);
    QWidget *NewOperateCell(QPushButton *&button);
    void ShowCountdown(ElidingTimeBar *bar, const DeviceInfo &info, bool unlimited,
                       const QString &unlimitedText, const QString &limitedText, const QString &cutFirst);
    void ShowConnectToolTip(const DeviceInfo &info, const RowWidgets &w);
    void RedrawRow(int row, DeviceInfo &info);
    void CatchUpBarText(ElidingTimeBar *bar);
    // The row's tooltip as it reads now; it is put together only when it is shown.
    QString RowToolTipAt(int row) const;
    static void ShowWaitToolTip(QPushButton *waitButton);

    QPointer<QTableWidget> table;
    TimeBarMap &timeBars;
    RowConnector connectRow;
    RowIndex rows;
    RowSizing sizing;
    RowWaits waits;
    // The rows a round of redrawing them all has still to draw, from `nextToRedraw` on.
    QVector<QPersistentModelIndex> rowsToRedraw;
    int nextToRedraw = 0;
    std::function<void(const QString &, bool)> waitChosen;
    std::unique_ptr<RowToolTipOnHover> toolTips;
};
