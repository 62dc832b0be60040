#include "devices/RowToolTip.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {

// "until 14:05:30" for a count of seconds; no end for an unlimited or unknown count.
QString Until(bool unlimited, const QString &remainSeconds, const QDateTime &now)
{
    bool isNumber = false;
    const int seconds = remainSeconds.toInt(&isNumber);
    if (unlimited || !isNumber || seconds <= 0)
        return QCoreApplication::translate("ZarnVirtualUSB", "without a time limit");
    return QCoreApplication::translate("ZarnVirtualUSB", "until %1").arg(QLocale().toString(now.addSecs(seconds).time(), QStringLiteral("HH:mm:ss")));
}

} // namespace

QString RowToolTip(const DeviceInfo &info, const QDateTime &now)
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
        lines << QCoreApplication::translate("ZarnVirtualUSB", "Held by this computer %1").arg(Until(info.selfUnlimited, info.remainTime, now));
    } else if (info.state == OccupiedByOther) {
        const QString holder = info.occupiedIp.isEmpty() ? info.occupiedCpuName
                                                         : QStringLiteral("%1 (%2)").arg(info.occupiedCpuName, info.occupiedIp);
        lines << QCoreApplication::translate("ZarnVirtualUSB", "Held by %1 %2").arg(holder, Until(info.otherUnlimited, info.remainTime, now));
    }
    return lines.join(QLatin1Char('\n'));
}

QString RowToolTip(const DeviceInfo &info)
{
    const bool held = info.state == OccupiedBySelf || info.state == OccupiedByOther;
    return RowToolTip(info, held ? QDateTime::currentDateTime() : QDateTime());
}
