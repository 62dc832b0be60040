/*
 * Turns the list of holds into the texts of the tray icon. The same lines serve the menu and,
 * joined under a heading, the tooltip, so the two agree.
 */
#include "app/tray/TrayContent.h"

#include "core/ServerLabel.h"
#include "devices/DurationText.h"

#include <QCoreApplication>

TrayContent TrayContentFor(const std::vector<HoldWatch::Hold> &holds)
{
    TrayContent content;
    content.holding = !holds.empty();
    for (const HoldWatch::Hold &hold : holds) {
        const QString server = ServerLabel(hold.name, hold.ip);
        // A negative secondsLeft means no time limit; 0 still counts as a time and is shown as
        // such.
        content.heldLines << (hold.secondsLeft < 0
                                  ? QCoreApplication::translate("ZarnVirtualUSB", "%1: held without a time limit").arg(server)
                                  : QCoreApplication::translate("ZarnVirtualUSB", "%1: %2 left.")
                                        .arg(server, MinutesSeconds(hold.secondsLeft)));
    }
    content.toolTip = content.holding
                          ? QCoreApplication::translate("ZarnVirtualUSB", "Printers held by this computer:") +
                                QLatin1Char('\n') + content.heldLines.join(QLatin1Char('\n'))
                          : QCoreApplication::translate("ZarnVirtualUSB", "No printer held by this computer");
    return content;
}
