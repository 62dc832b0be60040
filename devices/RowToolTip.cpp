#include "devices/RowToolTip.h"

#include "devices/DurationText.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// "with 4:10 left", or no end for an unlimited or unknown count.
QString TimeLeft(bool unlimited, int secondsLeft)
{
    if (unlimited || secondsLeft < 0)
        return QCoreApplication::translate("ZarnVirtualUSB", "without a time limit");
    return QCoreApplication::translate("ZarnVirtualUSB", "with %1 left").arg(MinutesSeconds(secondsLeft));
}

} // namespace

QString RowToolTip(const DeviceInfo &info, int secondsLeft)
{
    QStringList lines;
    lines << QCoreApplication::translate("ZarnVirtualUSB", "Server: %1").arg(info.device.isEmpty() ? info.ip : info.device);
    lines << QCoreApplication::translate("ZarnVirtualUSB", "Address: %1").arg(info.ip);
    if (!info.mac.isEmpty())
        lines << QCoreApplication::translate("ZarnVirtualUSB", "MAC address: %1").arg(info.mac);
    if (!info.printQueue.isEmpty())
        lines << (info.printQueueMissing
                      ? QCoreApplication::translate("ZarnVirtualUSB", "Print queue: %1 (missing)").arg(info.printQueue)
                      : QCoreApplication::translate("ZarnVirtualUSB", "Print queue: %1").arg(info.printQueue));
    if (info.state == OccupiedBySelf) {
        lines << QCoreApplication::translate("ZarnVirtualUSB", "Held by this computer %1").arg(TimeLeft(info.selfUnlimited, secondsLeft));
    } else if (info.state == OccupiedByOther) {
        const QString holder = info.occupiedIp.isEmpty() ? info.occupiedCpuName
                                                         : QStringLiteral("%1 (%2)").arg(info.occupiedCpuName, info.occupiedIp);
        lines << QCoreApplication::translate("ZarnVirtualUSB", "Held by %1 %2").arg(holder, TimeLeft(info.otherUnlimited, secondsLeft));
    }
    return lines.join(QLatin1Char('\n'));
}
