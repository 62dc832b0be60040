// The main window's print queues: the watch of the linked queues, the holds taken for
// their jobs, and the queues offered in the Add and Set Info dialogs.

#include "app/ZarnVirtualUSB.h"
#include "app/notify/DesktopNotifications.h"
#include "app/print/PrintJobHolds.h"
#include "devices/DeviceTableView.h"
#include "dialogs/AddDevice.h"
#include "printing/PrintQueueWatch.h"

#include <QInputDialog>
#include <QLabel>

void ZarnVirtualUSB::StartPrintWatch()
{
    printQueues = std::make_unique<PrintQueueWatch>();
    const auto links = [this] {
        QHash<QString, QString> queues;
        for (const auto &entry : mapInfo)
            if (entry.second.saved && !entry.second.printQueue.isEmpty())
                queues.insert(entry.first, entry.second.printQueue);
        return queues;
    };
    const auto tell = [this](const PrintJobHolds::Notice &notice) {
        Notifications().Notify(QStringLiteral("print:") + notice.ip, notice.summary, notice.body, QString(),
                               [this, notice] { Notices::WarnLater(this, notice.summary, notice.body); });
    };
    printHolds = std::make_unique<PrintJobHolds>(*operations, links, tell);
    connect(printQueues.get(), &PrintQueueWatch::Looked, this, &ZarnVirtualUSB::TakePrintLook);
}

// Nothing is asked of the print system while no server is linked and no dialog offers queues.
void ZarnVirtualUSB::LookAtPrintQueues()
{
    bool linked = addDevice->isVisible();
    for (auto it = mapInfo.begin(); !linked && it != mapInfo.end(); ++it)
        linked = it->second.saved && !it->second.printQueue.isEmpty();
    if (linked)
        printQueues->Look();
}

void ZarnVirtualUSB::TakePrintLook(const PrintLook &look)
{
    // A linked queue the print system no longer has is named so in its row's tooltip.
    for (auto &entry : mapInfo) {
        DeviceInfo &record = entry.second;
        const bool missing = look.reachable && !record.printQueue.isEmpty() && !look.queues.contains(record.printQueue);
        if (record.saved && missing != record.printQueueMissing) {
            record.printQueueMissing = missing;
            record.refreshRow = true;
            tableView->UpdateDeviceToTable(entry.first);
        }
    }
    printHolds->Take(look, waitClock.elapsed());
    // A hold taken for printing is kept past its end while jobs wait or print.
    for (auto &entry : mapInfo)
        KeepAtEndAsOwnersWant(entry.second);
    ShowPrintingRows();
    if (addDevice->isVisible())
        addDevice->SetPrintQueues(look.Names(), look.reachable);
}

void ZarnVirtualUSB::OfferPrintQueues()
{
    addDevice->SetPrintQueues(printQueues->Last().Names(), printQueues->Last().reachable);
    printQueues->Look();
}

// A row held for print jobs says so, and how many wait, until the jobs are done.
void ZarnVirtualUSB::ShowPrintingRows()
{
    for (const auto &entry : mapInfo) {
        const int jobs = printHolds->PrintingJobs(entry.first);
        const int row = jobs > 0 ? tableView->RowOfIp(entry.first) : -1;
        QLabel *label = row >= 0 && entry.second.state == OccupiedBySelf ? tableView->StateLabelAt(row) : nullptr;
        if (!label)
            continue;
        label->setText(tr("Printing…"));
        label->setToolTip(tr("Print jobs waiting or printing: %1").arg(jobs));
        label->show();
    }
}

void ZarnVirtualUSB::ChoosePrintLinger()
{
    bool chosen = false;
    const int seconds = QInputDialog::getInt(
        this, tr("Give back after printing"),
        tr("Seconds a printer taken for print jobs stays connected after the last job:"), printHolds->LingerSeconds(), 0,
        3600, 1, &chosen);
    if (!chosen)
        return;
    printHolds->SetLingerSeconds(seconds);
    settings->WritePrintLingerSeconds(seconds);
}
