#include "devices/OccupancyTexts.h"

#include <QCoreApplication>

OccupancyTexts::OccupancyTexts()
    : self(QCoreApplication::translate("ZarnVirtualUSB", "Occupied")),
      selfSeconds(QCoreApplication::translate("ZarnVirtualUSB", "Occupied:%1s")),
      other(QCoreApplication::translate("ZarnVirtualUSB", "%1 Occupied")),
      otherSeconds(QCoreApplication::translate("ZarnVirtualUSB", "%1 Occupied:%2s"))
{
}

QString OccupancyTexts::Self() const
{
    return self;
}

QString OccupancyTexts::Self(const QString &strSeconds) const
{
    return selfSeconds.arg(strSeconds);
}

QString OccupancyTexts::Other(const QString &strCpuName) const
{
    return other.arg(strCpuName);
}

QString OccupancyTexts::Other(const QString &strCpuName, const QString &strSeconds) const
{
    return otherSeconds.arg(strCpuName, strSeconds);
}
