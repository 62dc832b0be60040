// The main window's notification-area icon (app/tray/TrayIcon), and the way back to the
// window from it and from a second start.

#include "app/ZarnVirtualUSB.h"
#include "app/tray/TrayIcon.h"
#include "settings/ConfigStore.h"

void ZarnVirtualUSB::CreateTrayIcon()
{
    if (!tray)
        tray = TrayIcon::Create(*operations, {[this] { BringForward(); }, [this] { EndProgram(); }}, this);
}

void ZarnVirtualUSB::BringForward()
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
