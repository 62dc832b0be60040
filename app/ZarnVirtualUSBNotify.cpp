// The main window tells the user about this computer's holds: a desktop notification
// before a hold ends (offering to extend it), when it has ended and when another computer
// took it; without a notification service, a box in the window's usual way.

#include "app/ZarnVirtualUSB.h"
#include "app/tray/TrayIcon.h"
#include "app/notify/DesktopNotifications.h"
#include "app/print/PrintJobHolds.h"
#include "core/ActionCode.h"
#include "core/SeekForward.h"
#include "core/ServerLabel.h"
#include "core/ZarnLog.h"
#include "devices/DeviceTableView.h"
#include "devices/DurationText.h"
#include "devices/TimeBarUpdate.h"
#include "dialogs/WarnTimeDialog.h"
#include "settings/ConfigStore.h"

#include <QProgressBar>
#include <QSpinBox>

namespace {

// A server's news of one kind shares one box.
Notices::Kind BoxKind(HoldWatch::Event::Kind kind)
{
    switch (kind) {
    case HoldWatch::Event::EndingSoon:
    case HoldWatch::Event::Extended: return Notices::Kind::HoldEndsSoon;
    case HoldWatch::Event::Ended:
    case HoldWatch::Event::NotTakenAgain: return Notices::Kind::HoldEnded;
    case HoldWatch::Event::ForcedOff: return Notices::Kind::DisconnectedBy;
    case HoldWatch::Event::Granted: return Notices::Kind::HoldGranted;
    }
    return Notices::Kind::HoldEnded;
}

} // namespace

void ZarnVirtualUSB::TellAboutHolds()
{
    // The registry and the bar map both order by address: each record's bar is found by
    // walking on in the bar map, with no search per record.
    std::vector<HoldWatch::Hold> holds;
    holds.reserve(mapInfo.size());
    auto bar = mapTimeBar.cbegin();
    for (const auto &entry : mapInfo) {
        const DeviceInfo &info = entry.second;
        if (!info.saved || info.state != OccupiedBySelf)
            continue;
        int secondsLeft = -1;
        if (!info.selfUnlimited) {
            const bool hasBar = SeekForward(bar, mapTimeBar.cend(), entry.first) && bar->second;
            secondsLeft = hasBar ? TimeBarCount(bar->second) : info.remainTime.toInt();
        }
        holds.push_back({info.ip, info.device, secondsLeft});
    }
    if (tray)
        tray->Show(holds);
    for (const HoldWatch::Event &event : holdWatch.Observe(holds))
        Tell(event);
}

// Made when first needed: the session bus is reached only when there is something to tell.
DesktopNotifications &ZarnVirtualUSB::Notifications()
{
    if (!notifications) {
        notifications = std::make_unique<DesktopNotifications>();
        connect(notifications.get(), &DesktopNotifications::ActionChosen, this, &ZarnVirtualUSB::ExtendHold);
    }
    return *notifications;
}

void ZarnVirtualUSB::Tell(const HoldWatch::Event &event)
{
    Notifications();
    const QString server = ServerLabel(event.name, event.ip);
    QString summary;
    QString body;
    QString action;
    switch (event.kind) {
    case HoldWatch::Event::EndingSoon:
        summary = tr("Printer time ends soon");
        body = tr("%1: %2 left.").arg(server, MinutesSeconds(event.secondsLeft));
        action = tr("Extend");
        break;
    case HoldWatch::Event::Ended:
        summary = tr("Printer time ended");
        body = tr("%1 is no longer held by this computer.").arg(server);
        break;
    case HoldWatch::Event::ForcedOff:
        summary = tr("Printer taken by another computer");
        body = QStringLiteral("%1\n%2").arg(server, event.byName);
        break;
    case HoldWatch::Event::Granted:
        summary = tr("Printer is yours");
        body = tr("%1 is now held by this computer.").arg(server);
        break;
    case HoldWatch::Event::Extended:
        summary = tr("Printer time ends soon");
        body = tr("%1: taken again when the time ends.").arg(server);
        break;
    case HoldWatch::Event::NotTakenAgain:
        summary = tr("Printer not taken again");
        body = tr("%1 could not be taken again when its time ended.").arg(server);
        break;
    }
    const QString ip = event.ip;
    const Notices::Kind kind = BoxKind(event.kind);
    notifications->Notify(ip, summary, body, action, [this, kind, ip, summary, body, action, byName = event.byName] {
        // Without a notification service the window tells it in a box of its own.
        if (kind == Notices::Kind::DisconnectedBy)
            notices.OpenOnce(kind, ip, this, tr("Warning"), byName);
        else
            notices.OpenOrRenew(kind, ip, this, summary, body, action, [this, ip] { ExtendHold(ip); });
    });
}

void ZarnVirtualUSB::ExtendHold(const QString &strIp)
{
    DeviceInfo *record = mapInfo.find(strIp);
    if (!record || record->state != OccupiedBySelf)
        return;
    extendedHolds.Extend(strIp);
    KeepAtEndAsOwnersWant(*record);
    Tell({HoldWatch::Event::Extended, strIp, record->device, 0, {}});
}

void ZarnVirtualUSB::KeepAtEndAsOwnersWant(DeviceInfo &record)
{
    record.keepAtEnd = !closing && (extendedHolds.Keeps(record.ip) || printHolds->PrintingJobs(record.ip) > 0);
}

// Runs after each reply to a hold kept at its end (possibly with the registry lock held: it
// only tells, as the reply handler itself does).
void ZarnVirtualUSB::FollowKeptHold(const QString &strIp)
{
    DeviceInfo *record = mapInfo.find(strIp);
    if (!record)
        return;
    // Its end is no news: the device is requested again at once.
    if (record->state != OccupiedBySelf)
        holdWatch.ReleasedByUser(strIp);
    const ExtendedHolds::Step step = extendedHolds.Next(strIp, record->state);
    if (step == ExtendedHolds::Step::Nothing)
        return;
    KeepAtEndAsOwnersWant(*record);
    if (step == ExtendedHolds::Step::Failed)
        Tell({HoldWatch::Event::NotTakenAgain, strIp, record->device, 0, {}});
}

void ZarnVirtualUSB::SlotWarnTimeTriggered()
{
    WarnTimeDialog dialog(holdWatch.WarnSeconds(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    holdWatch.SetWarnSeconds(dialog.Seconds());
    settings->WriteWarnSeconds(dialog.Seconds());
}
