#include "devices/OccupancyTexts.h"

#include <QCoreApplication>

QString SelfOccupiedText()
{
    return QCoreApplication::translate("ZarnVirtualUSB", "Occupied");
}

QString SelfOccupiedText(const QString &strSeconds)
{
    return QCoreApplication::translate("ZarnVirtualUSB", "Occupied:%1s").arg(strSeconds);
}

QString OtherOccupiedText(const QString &strCpuName)
{
    return QCoreApplication::translate("ZarnVirtualUSB", "%1 Occupied").arg(strCpuName);
}

QString OtherOccupiedText(const QString &strCpuName, const QString &strSeconds)
{
    return QCoreApplication::translate("ZarnVirtualUSB", "%1 Occupied:%2s").arg(strCpuName, strSeconds);
}
