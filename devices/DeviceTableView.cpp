#include "devices/DeviceTableView.h"

#include "core/ZarnLog.h"
#include "devices/CellSizeCache.h"
#include "devices/DurationText.h"
#include "devices/ElidingStateWidgets.h"
#include "devices/OccupancyTexts.h"
#include "devices/RowToolTip.h"
#include "devices/RowToolTipOnHover.h"
#include "devices/TableColumns.h"
#include "devices/TimeBarUpdate.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidgetItem>

namespace {

// The occupancy box (and its text field) and the countdown bar wear a thin rounded frame
// inside the table's thick one, from one rule on the table for every row: a style sheet
// of each widget's own is parsed and kept per widget, thousands of them.
const char *const kFramedCellsStyle =
    "QSpinBox, QSpinBox *, QProgressBar {border: 1px solid rgb(194, 194, 194);border-radius: 4px;}";

// The table's own sheet with the cells' rule after it. A sheet of bare declarations is
// Qt's short form of "* {...}"; rules after it are read only when it is spelled out.
QString WithFramedCells(const QString &sheet)
{
    const QString own = sheet.contains(QLatin1Char('{')) || sheet.trimmed().isEmpty()
                            ? sheet
                            : QStringLiteral("* {%1}").arg(sheet);
    return own + QLatin1Char('\n') + QLatin1String(kFramedCellsStyle);
}

// Lays the container's children out in a row; they were created first, so
// they keep the first places among its children.
void LayOutInRow(QWidget *container, int spacing)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(5, 5, 5, 5);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    for (QWidget *child : ChildWidgets(container))
        layout->addWidget(child);
    container->setLayout(layout);
}

// What Connect will do: the occupancy time it asks for (0 and -1 ask for no limit).
QString ConnectToolTip(int seconds)
{
    if (seconds <= 0)
        return QCoreApplication::translate("ZarnVirtualUSB", "Connect takes the printer without a time limit");
    return QCoreApplication::translate("ZarnVirtualUSB", "Connect takes the printer for %1 (%2 s)")
        .arg(MinutesSeconds(seconds))
        .arg(seconds);
}

// A stored server whose password has not come from the secret store says what it waits for.
QString LoginStateText(const DeviceInfo &info)
{
    switch (info.passwordWait) {
    case PasswordWait::Store:
        return QCoreApplication::translate("ZarnVirtualUSB", "Waiting for the password from the secret store");
    case PasswordWait::Unlock:
        return QCoreApplication::translate("ZarnVirtualUSB", "Waiting for the keyring to be unlocked");
    case PasswordWait::None:
        break;
    }
    return QCoreApplication::translate("ZarnVirtualUSB", "Incorrect username or password");
}

// A refused login reads in a warning colour, so that it is not taken for a server that is
// off (both show the Offline icon). Under the table's style sheet a palette would not hold;
// a sheet of its own is kept only by the few labels of refused logins.
void ShowAsRefused(QLabel *label, bool refused)
{
    const QString sheet = refused ? QStringLiteral("color: rgb(192, 0, 0);") : QString();
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

QTableWidgetItem *NewCentredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString IconPath(int iState)
{
    switch (iState) {
    case Free:
        return QStringLiteral(":/ZarnVirtualUSB/Image/Online.png");
    case Offline:
    case LoginFailed:
        return QStringLiteral(":/ZarnVirtualUSB/Image/Offline.png");
    case OccupiedBySelf:
    case OccupiedByOther:
        return QStringLiteral(":/ZarnVirtualUSB/Image/Buzy.png");
    default:
        return QString();
    }
}

} // namespace

DeviceTableView::DeviceTableView(QTableWidget *tbwDevice, TimeBarMap &mapTimeBar, RowConnector connector)
    : table(tbwDevice), timeBars(mapTimeBar), connectRow(std::move(connector)), rows(tbwDevice),
      sizing(tbwDevice, rows),
      toolTips(std::make_unique<RowToolTipOnHover>(tbwDevice, [this](int row) { return RowToolTipAt(row); }))
{
}

DeviceTableView::~DeviceTableView() = default;

void DeviceTableView::Configure()
{
    ZTRACE();
    table->setColumnCount(ColumnCount);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setVisible(false);
    sizing.ApplyHeaderSizing();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setStyleSheet(WithFramedCells(table->styleSheet()));
    table->setItemDelegate(new CellSizeCache(table));
    sizing.KeepFromNarrowing(OperateColumn);
}

bool DeviceTableView::AddDeviceToTable(DeviceInfo *pDeviceInfo)
{
    ZTRACE();
    if (!pDeviceInfo) {
        ZTRACE() << ":pDeviceInfo is nullptr";
        return false;
    }
    DeviceInfo &info = *pDeviceInfo;
    if (info.device.isEmpty())
        info.device = info.ip;

    const int row = table->rowCount();
    table->insertRow(row);

    table->setCellWidget(row, IconColumn, NewIconCell(info));
    auto *recordItem = new QTableWidgetItem;
    recordItem->setData(Qt::UserRole, QVariant::fromValue(pDeviceInfo));
    table->setItem(row, IconColumn, recordItem);
    table->setItem(row, NameColumn, NewCentredItem(info.device));
    table->setItem(row, IpColumn, NewCentredItem(info.ip));

    QSpinBox *spinBox = nullptr;
    QPushButton *button = nullptr;
    table->setCellWidget(row, TimeColumn, NewTimeCell(info, spinBox));
    table->setCellWidget(row, OperateColumn, NewOperateCell(button));
    QObject::connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), button, [this, spinBox] {
        const int changed = RowOfSpinBox(spinBox);
        if (changed >= 0)
            ShowConnectToolTip(changed);
    });
    if (connectRow)
        connectRow(spinBox, button);

    const RowWidgets w = RowWidgets::Find(table, row);
    rows.Add(row, info.ip, w);
    if (ElidingTimeBar *timeBar = w.timeBar) {
        QObject::connect(timeBar, &ElidingTimeBar::TextWanted, timeBar, [this, timeBar] { CatchUpBarText(timeBar); });
    }

    // Shown Offline whatever the record says; its first redraw brings it up to date.
    SetTimeState(row, Offline);
    ZINFO() << "Add device" << info.ip << "row" << row;
    return true;
}

QWidget *DeviceTableView::NewIconCell(const DeviceInfo &info)
{
    auto *container = new QWidget;
    auto *icon = new QLabel(container);
    LayOutInRow(container, -1);
    SetState(icon, info.state);
    return container;
}

QWidget *DeviceTableView::NewTimeCell(const DeviceInfo &info, QSpinBox *&spinBox)
{
    auto *container = new QWidget;
    auto *stateLabel = new ElidingStateLabel(container);
    stateLabel->setAlignment(Qt::AlignCenter);

    spinBox = new QSpinBox(container);
    spinBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spinBox->setFixedHeight(25);
    spinBox->setRange(-1, 6000);
    spinBox->setValue(info.time.toInt()); // text that is no number reads as 0

    auto *spareLabel = new QLabel(container);
    spareLabel->setText(QCoreApplication::translate("ZarnVirtualUSB", ""));

    auto *timeBar = new ElidingTimeBar(container);
    timeBar->setAlignment(Qt::AlignCenter);

    LayOutInRow(container, 0);
    return container;
}

QWidget *DeviceTableView::NewOperateCell(QPushButton *&button)
{
    auto *container = new QWidget;
    button = new QPushButton(container);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Beside Forced Disconnect: take the device as soon as the other computer lets go.
    auto *waitButton = new QPushButton(container);
    waitButton->setCheckable(true);
    waitButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    waitButton->hide();
    QObject::connect(waitButton, &QPushButton::toggled, waitButton, [this, waitButton](bool wanted) {
        ShowWaitToolTip(waitButton);
        const int row = rows.RowOfWidget(waitButton);
        const DeviceInfo *info = row >= 0 ? RecordAt(row) : nullptr;
        if (info && waitChosen)
            waitChosen(info->ip, wanted);
    });
    LayOutInRow(container, -1);
    // The buttons keep to the cell's right edge, the table's: they stay in place as the
    // column widens for another row's two buttons.
    static_cast<QHBoxLayout *>(container->layout())->insertStretch(0);
    return container;
}

void DeviceTableView::SetWaitChosenCallback(std::function<void(const QString &, bool)> callback)
{
    waitChosen = std::move(callback);
}

QPushButton *DeviceTableView::WaitButtonAt(int row) const
{
    return WidgetsAt(row).waitButton;
}

void DeviceTableView::SetWaitChecked(int row, bool checked)
{
    if (QPushButton *waitButton = WaitButtonAt(row)) {
        const QSignalBlocker quiet(waitButton);
        waitButton->setChecked(checked);
        ShowWaitToolTip(waitButton);
    }
}

// Whether the wait is on shows in the button's look (the window's style sheet) and its tooltip.
void DeviceTableView::ShowWaitToolTip(QPushButton *waitButton)
{
    waitButton->setToolTip(
        waitButton->isChecked()
            ? QCoreApplication::translate("ZarnVirtualUSB", "Waiting to take the printer as soon as it is free. Click to cancel.")
            : QCoreApplication::translate("ZarnVirtualUSB", "Take the printer as soon as the other computer lets it go."));
}

bool DeviceTableView::SetState(QLabel *label, int iState)
{
    ZTRACE() << iState;
    if (!label)
        return false;
    const QString path = IconPath(iState);
    if (path.isEmpty()) {
        ZTRACE() << ":iState is " << iState;
        return false;
    }
    label->setPixmap(StateIcon(path));
    return true;
}

// Decoding and scaling an icon costs more than the rest of a row's redraw; each of the
// three is made once and shared (pixmaps are implicitly shared).
QPixmap DeviceTableView::StateIcon(const QString &path)
{
    static QHash<QString, QPixmap> icons;
    auto it = icons.find(path);
    if (it == icons.end()) {
        const QPixmap icon(path);
        it = icons.insert(path, icon.isNull() ? icon : icon.scaled(20, 20, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    return *it;
}

bool DeviceTableView::SetTimeState(int row, int state)
{
    ZTRACE() << row << state;
    if (row < 0 || row >= table->rowCount()) {
        ZTRACE() << "failed" << row;
        ZINFO() << "failed" << row;
        return false;
    }
    const DeviceInfo *info = RecordAt(row);
    if (!info) {
        ZTRACE() << "row without device" << row;
        return false;
    }
    const RowWidgets w = WidgetsAt(row);
    if (!w.complete()) {
        ZTRACE() << "row without its widgets" << row;
        return false;
    }

    const auto showOnly = [&w](QWidget *shown) {
        for (QWidget *widget : {static_cast<QWidget *>(w.stateLabel), static_cast<QWidget *>(w.spinBox),
                                static_cast<QWidget *>(w.spareLabel), static_cast<QWidget *>(w.timeBar)})
            widget->setVisible(widget == shown);
    };
    const auto setButton = [&w](const QString &text) {
        w.button->setText(text);
        w.button->setEnabled(true);
    };

    ShowAsRefused(w.stateLabel, state == LoginFailed && info->passwordWait == PasswordWait::None);
    switch (state) {
    case Free:
        showOnly(w.spareLabel);
        setButton(QCoreApplication::translate("ZarnVirtualUSB", "Connect"));
        break;
    case Offline:
        showOnly(w.stateLabel);
        w.stateLabel->setText(QCoreApplication::translate("ZarnVirtualUSB", "Offline"));
        setButton(QCoreApplication::translate("ZarnVirtualUSB", "Connect"));
        break;
    case LoginFailed:
        showOnly(w.stateLabel);
        w.stateLabel->setText(LoginStateText(*info));
        setButton(QCoreApplication::translate("ZarnVirtualUSB", "Connect"));
        break;
    case OccupiedBySelf: {
        showOnly(w.timeBar);
        const OccupancyTexts texts;
        ShowCountdown(w.timeBar, *info, info->selfUnlimited, texts.Self(), texts.Self(info->remainTime), QString());
        setButton(QCoreApplication::translate("ZarnVirtualUSB", "Disconnect"));
        break;
    }
    case OccupiedByOther: {
        showOnly(w.timeBar);
        const OccupancyTexts texts;
        // A long computer name is cut before the seconds left are.
        ShowCountdown(w.timeBar, *info, info->otherUnlimited, texts.Other(info->occupiedCpuName),
                      texts.Other(info->occupiedCpuName, info->remainTime), info->occupiedCpuName);
        setButton(QCoreApplication::translate("ZarnVirtualUSB", "Forced Disconnect"));
        break;
    }
    case Busy:
        // A range of 0 to 0 draws a busy indicator and no text.
        showOnly(w.timeBar);
        w.timeBar->SetCountsSeconds(false);
        w.timeBar->SetCutFirst(QString());
        w.timeBar->setRange(0, 0);
        w.timeBar->setFormat(QCoreApplication::translate("ZarnVirtualUSB", "device is busy"));
        w.button->setEnabled(false);
        break;
    default:
        break;
    }

    sizing.FitButtonWidth(w.button);
    if (w.waitButton) {
        w.waitButton->setText(QCoreApplication::translate("ZarnVirtualUSB", "Connect when free"));
        ShowWaitToolTip(w.waitButton);
        sizing.FitButtonWidth(w.waitButton);
        w.waitButton->setVisible(state == OccupiedByOther);
    }
    ShowConnectToolTip(*info, w);
    waits.End(row);
    sizing.RefitSoon(row);
    ZTRACE() << "done" << row;
    return true;
}

// A full bar of the seconds left; the countdown tick finds it in the bar map and lowers it.
void DeviceTableView::ShowCountdown(ElidingTimeBar *bar, const DeviceInfo &info, bool unlimited,
                                    const QString &unlimitedText, const QString &limitedText,
                                    const QString &cutFirst)
{
    bar->SetCountsSeconds(!unlimited);
    bar->SetCutFirst(cutFirst);
    if (unlimited) {
        bar->setRange(0, 100);
        bar->setValue(100);
        bar->setFormat(unlimitedText);
    } else {
        // A negative count gives the range 0 to 0, which keeps any value.
        const int seconds = info.remainTime.toInt();
        bar->setRange(0, seconds);
        bar->setValue(seconds);
        bar->setFormat(limitedText);
    }
    // The bar asks for the room of its new text; the countdown only shortens it.
    bar->updateGeometry();
    timeBars[info.ip] = bar;
}

// The countdown gave this bar only its values while its row was hidden.
void DeviceTableView::CatchUpBarText(ElidingTimeBar *bar)
{
    const int row = rows.RowOfWidget(bar);
    const DeviceInfo *info = row >= 0 && TimeBarAt(row) == bar ? RecordAt(row) : nullptr;
    if (!info || (info->state != OccupiedBySelf && info->state != OccupiedByOther))
        return;
    const int count = TimeBarCount(bar);
    if (UpdateTimeBar(bar, OccupancyTexts().Countdown(*info, count), count))
        sizing.RefitSoon(row);
}

void DeviceTableView::ShowConnectToolTip(int row)
{
    const DeviceInfo *info = RecordAt(row);
    const RowWidgets w = WidgetsAt(row);
    if (info && w.complete())
        ShowConnectToolTip(*info, w);
}

void DeviceTableView::ShowConnectToolTip(const DeviceInfo &info, const RowWidgets &w)
{
    const bool connects = info.state == Free || info.state == Offline;
    const QString toolTip = connects ? ConnectToolTip(w.spinBox->value()) : QString();
    // A widget is told of every change of its tooltip, also to the same text.
    if (w.button->toolTip() != toolTip)
        w.button->setToolTip(toolTip);
}

void DeviceTableView::ShowWaiting(int row, const QString &text, qint64 nowMs)
{
    QPushButton *button = OperateButtonAt(row);
    if (!button)
        return;
    button->setText(text);
    button->setEnabled(false);
    sizing.FitButtonWidth(button);
    waits.Start(QPersistentModelIndex(table->model()->index(row, IconColumn)), nowMs + kWaitLimitMs);
    sizing.RefitSoon(row);
}

bool DeviceTableView::IsWaiting(int row) const
{
    return waits.IsWaiting(row);
}

void DeviceTableView::EndExpiredWaits(qint64 nowMs)
{
    for (int row : waits.Expired(nowMs)) {
        if (const DeviceInfo *info = RecordAt(row))
            SetTimeState(row, info->state); // ends the wait
        else
            waits.End(row);
    }
}

bool DeviceTableView::UpdateDeviceToTable(const QString &strIp)
{
    ZTRACE() << strIp;
    int first = 0;
    int last = table->rowCount() - 1;
    if (!strIp.isEmpty()) {
        const int row = RowOfIp(strIp);
        if (row >= 0)
            first = last = row;
    }
    for (int row = first; row <= last; ++row) {
        DeviceInfo *info = RecordAt(row);
        if (!info) {
            ZTRACE() << "row without device" << row;
            return false;
        }
        if (info->refreshRow)
            RedrawRow(row, *info);
    }
    return true;
}

void DeviceTableView::RedrawRow(int row, DeviceInfo &info)
{
    // A Busy row keeps the icon of its previous state.
    SetState(IconLabelAt(row), info.state);
    info.refreshRow = true; // only a reply decides the row is up to date
    SetTimeState(row, info.state);
}

void DeviceTableView::BeginRedrawingAll()
{
    const int count = table->rowCount();
    const int top = qMax(0, table->rowAt(0));
    const int below = table->rowAt(table->viewport()->height() - 1);
    const int bottom = below < 0 ? count - 1 : below;
    rowsToRedraw.clear();
    rowsToRedraw.reserve(count);
    const auto add = [this](int first, int last) {
        for (int row = first; row <= last; ++row)
            rowsToRedraw.append(QPersistentModelIndex(table->model()->index(row, IconColumn)));
    };
    add(top, bottom);
    add(0, top - 1);
    add(bottom + 1, count - 1);
    nextToRedraw = 0;
}

bool DeviceTableView::RedrawSomeRows(const std::function<bool()> &outOfTime)
{
    bool drewOne = false;
    for (; nextToRedraw < rowsToRedraw.size(); ++nextToRedraw) {
        const QPersistentModelIndex &index = rowsToRedraw.at(nextToRedraw);
        DeviceInfo *info = index.isValid() ? RecordAt(index.row()) : nullptr;
        if (!info)
            continue;
        if (drewOne && outOfTime && outOfTime())
            return false;
        RedrawRow(index.row(), *info);
        drewOne = true;
    }
    rowsToRedraw.clear();
    nextToRedraw = 0;
    return true;
}

DeviceInfo *DeviceTableView::RecordAt(int row) const
{
    const QTableWidgetItem *item = table->item(row, IconColumn);
    return item ? item->data(Qt::UserRole).value<DeviceInfo *>() : nullptr;
}

int DeviceTableView::RowOfIp(const QString &strIp) const
{
    return rows.RowOfIp(strIp);
}

int DeviceTableView::RowOfOperateButton(const QObject *button) const
{
    const int row = rows.RowOfWidget(button);
    return row >= 0 && OperateButtonAt(row) == button ? row : -1;
}

int DeviceTableView::RowOfSpinBox(const QObject *spinBox) const
{
    const int row = rows.RowOfWidget(spinBox);
    return row >= 0 && SpinBoxAt(row) == spinBox ? row : -1;
}

RowWidgets DeviceTableView::WidgetsAt(int row) const
{
    const RowIndex::Row *known = rows.At(row);
    return known ? known->widgets : RowWidgets::Find(table, row);
}

QSpinBox *DeviceTableView::SpinBoxAt(int row) const
{
    return WidgetsAt(row).spinBox;
}

QPushButton *DeviceTableView::OperateButtonAt(int row) const
{
    return WidgetsAt(row).button;
}

ElidingTimeBar *DeviceTableView::TimeBarAt(int row) const
{
    return WidgetsAt(row).timeBar;
}

std::optional<int> DeviceTableView::SecondsLeftAt(int row) const
{
    if (const QProgressBar *bar = TimeBarAt(row))
        return TimeBarCount(bar);
    return std::nullopt;
}

// The count as the tray and the notifications read it: the bar's, else the server's.
QString DeviceTableView::RowToolTipAt(int row) const
{
    const DeviceInfo *info = RecordAt(row);
    return info ? RowToolTip(*info, SecondsLeftAt(row).value_or(info->remainTime.toInt())) : QString();
}

QLabel *DeviceTableView::StateLabelAt(int row) const
{
    return WidgetsAt(row).stateLabel;
}

QLabel *DeviceTableView::IconLabelAt(int row) const
{
    return WidgetsAt(row).icon;
}

bool DeviceTableView::RemoveRow(int row)
{
    if (row < 0 || row >= table->rowCount())
        return false;
    table->removeRow(row);
    return true;
}

void DeviceTableView::ScheduleResizeColumns()
{
    sizing.MeasureAllSoon();
}

void DeviceTableView::RefitRowOf(const QObject *cellWidget)
{
    sizing.RefitRowOf(cellWidget);
}

void DeviceTableView::ResizeColumnsToContents()
{
    sizing.ResizeNow();
}

void DeviceTableView::SetColumnsResizedCallback(std::function<void()> callback)
{
    sizing.SetResizedCallback(std::move(callback));
}

int DeviceTableView::RequiredWidth() const
{
    return sizing.RequiredWidth();
}
