// The main window's device list editing: Add (with its search countdown), Delete,
// Set Info and the occupancy-time spin box.

#include "app/ServerOperations.h"
#include "app/ZarnVirtualUSB.h"
#include "core/ServerLabel.h"
#include "core/ZarnLog.h"
#include "devices/DeviceTableView.h"
#include "dialogs/AddDevice.h"
#include "core/ActionCode.h"
#include "protocol/ReplyHandler.h"
#include "settings/ConfigStore.h"
#include "ui_ZarnVirtualUSB.h"

#include <QMutexLocker>
#include <QSignalBlocker>
#include <QSpinBox>

void ZarnVirtualUSB::SlotBtnAddClicked()
{
    ZTRACE();
    ZLOCK_BEFORE();
    {
        QMutexLocker lock(&mapMutex);
        ZLOCK_AFTER();
        // Servers only found by an earlier search are forgotten; added ones stay.
        for (auto it = mapInfo.begin(); it != mapInfo.end();)
            it = it->second.saved ? std::next(it) : mapInfo.erase(it);
    }
    replyHandler->BeginSearch();

    addDevice->setWindowTitle(tr("Add Device"));
    addDevice->SetLoadingState();
    OfferPrintQueues();
    SendUdp(Search, DeviceInfo());
    addDevice->setModal(true);
    searchCountdown = 3;
    if (searchTimerId)
        killTimer(searchTimerId);
    searchTimerId = startTimer(1000, Qt::CoarseTimer);

    if (addDevice->exec() != QDialog::Accepted)
        return;
    ZTRACE() << ":accept";
    const QString ip = addDevice->GetIp();
    QMutexLocker lock(&mapMutex);
    DeviceInfo *record = mapInfo.find(ip);
    if (!record)
        return;
    // The dialog put the typed password into the record.
    record->passwordWait = PasswordWait::None;
    WriteMapInfoToConfigSetting(record);
    // A server added again keeps its one row: rows and records stay one to one.
    const int row = tableView->RowOfIp(ip);
    if (row < 0)
        tableView->AddDeviceToTable(record);
    else
        ShowTimeInRow(row, record->time.toInt());
    SendUdp(Login, *record);
}

void ZarnVirtualUSB::SearchCountdownStep()
{
    if (searchCountdown > 0) {
        SendUdp(Search, DeviceInfo());
        --searchCountdown;
    } else {
        killTimer(searchTimerId);
        searchTimerId = 0;
        replyHandler->EndSearch();
        // A Set Info edit opened meanwhile keeps its state.
        if (!addDevice->IsEditState())
            addDevice->SetInputState();
    }
    Q_EMIT SigUpdateDeviceList();
}

void ZarnVirtualUSB::SlotBtnDelClicked()
{
    const int row = ui->tbwDevice->currentRow();
    if (row < 0) {
        Notices::Inform(this, tr("Warning"), tr("Please select a device."));
        return;
    }
    const QTableWidgetItem *addressItem = ui->tbwDevice->item(row, 2);
    const QString ip = addressItem ? addressItem->text() : QString();
    if (const DeviceInfo *record = tableView->RecordAt(row); record && HeldHere(*record)) {
        // Forgetting a server whose device this computer holds would leave it held for the
        // rest of its time: ask, and give it back first.
        const bool yes = Notices::Ask(
            this, tr("Warning"), tr("This computer holds the device of %1. Release it and delete the server?")
                                     .arg(ServerLabel(record->device, ip)));
        // The box ran an event loop: the row may have gone or moved meanwhile.
        DeviceInfo *current = mapInfo.find(ip);
        if (!yes || !current || tableView->RowOfIp(ip) < 0)
            return;
        Release(*current);
        return DeleteRow(tableView->RowOfIp(ip), ip);
    }
    DeleteRow(row, ip);
}

void ZarnVirtualUSB::DeleteRow(int row, const QString &ip)
{
    ZTRACE();
    ZLOCK_BEFORE();
    QMutexLocker lock(&mapMutex);
    ZLOCK_AFTER();
    if (mapInfo.erase(ip))
        settings->RemoveServer(ip);
    tableView->RemoveRow(row);
    operations->Forget(ip);
}

void ZarnVirtualUSB::SlotTbwDeviceDoubleClicked(const QModelIndex &index)
{
    if (!ui->tbwDevice->item(index.row(), 0))
        return;
    EditServerAt(index.row());
}

void ZarnVirtualUSB::EditServerAt(int row)
{
    // Add and Set Info share one dialog, and a command can click a row's button from inside
    // its event loop: an open dialog stays with the server it shows.
    if (addDevice->isVisible())
        return;
    DeviceInfo *record = tableView->RecordAt(row);
    if (!record)
        return;
    addDevice->setWindowTitle(tr("Set Info"));
    addDevice->SetEditState(record);
    OfferPrintQueues();
    const int ret = addDevice->exec();
    ZTRACE() << ret;
    if (ret != QDialog::Accepted)
        return;
    ZTRACE() << ":accept";
    const QPair<QString, QString> account = addDevice->GetUserInfo();
    record->userName = account.first;
    record->password = account.second;
    record->passwordWait = PasswordWait::None;
    record->time = QString::number(addDevice->GetTime());
    record->printQueue = addDevice->GetPrintQueue();
    ShowTimeInRow(row, addDevice->GetTime());
    WriteMapInfoToConfigSetting(record);
    SendUdp(Login, *record);
}

// Connect takes the time from the row's spin box; the caller writes the group.
void ZarnVirtualUSB::ShowTimeInRow(int row, int seconds)
{
    if (QSpinBox *spinBox = tableView->SpinBoxAt(row)) {
        const QSignalBlocker quiet(spinBox);
        spinBox->setValue(seconds);
    }
    tableView->ShowConnectToolTip(row);
}

void ZarnVirtualUSB::SlotSpinBoxValueChanged(int iValue)
{
    ZTRACE() << iValue;
    const int row = tableView->RowOfSpinBox(sender());
    if (row < 0)
        return;
    if (DeviceInfo *record = tableView->RecordAt(row)) {
        record->time = QString::number(iValue);
        WriteMapInfoToConfigSetting(record);
    }
}
