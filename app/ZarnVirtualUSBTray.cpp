// The main window's notification-area icon: whether this computer holds a printer, the
// held ones with their time left, and the way back to the window (and out, when closing
// the window only hides it).

#include "app/ZarnVirtualUSB.h"
#include "app/tray/TrayContent.h"
#include "settings/ConfigStore.h"
#include "ui_ZarnVirtualUSB.h"

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

void ZarnVirtualUSB::CreateTrayIcon()
{
    if (trayIcon || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    trayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/ZarnVirtualUSB/Image/Online.png")), this);
    auto *menu = new QMenu(this);
    trayIcon->setContextMenu(menu);
    connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            ReopenFromTray();
    });
    ShowHoldsInTray({});
    trayIcon->show();
}

void ZarnVirtualUSB::ShowHoldsInTray(const std::vector<HoldWatch::Hold> &holds)
{
    if (!trayIcon)
        return;
    const TrayContent content = TrayContentFor(holds);
    trayIcon->setIcon(QIcon(content.holding ? QStringLiteral(":/ZarnVirtualUSB/Image/Buzy.png")
                                            : QStringLiteral(":/ZarnVirtualUSB/Image/Online.png")));
    trayIcon->setToolTip(content.toolTip);
    QMenu *menu = trayIcon->contextMenu();
    // An open menu is left as it is; the next tick after it closes brings it up to date.
    if (menu->isVisible())
        return;
    menu->clear();
    for (const QString &line : content.heldLines)
        menu->addAction(line)->setEnabled(false);
    if (!content.heldLines.isEmpty())
        menu->addSeparator();
    connect(menu->addAction(tr("Open ZarnVirtualUSB")), &QAction::triggered, this, &ZarnVirtualUSB::ReopenFromTray);
    connect(menu->addAction(tr("Quit")), &QAction::triggered, this, &ZarnVirtualUSB::EndProgram);
}

void ZarnVirtualUSB::ReopenFromTray()
{
    showNormal();
    raise();
    activateWindow();
}

void ZarnVirtualUSB::SlotCloseToTrayToggled(bool bChecked)
{
    closeToTray = bChecked;
    settings->WriteCloseToTray(bChecked);
}
