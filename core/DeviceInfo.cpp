#include "core/DeviceInfo.h"

#include "zarn_build_config.h"

const QString &DefaultDevicePassword()
{
    static const QString password = QString::fromUtf8(ZarnBuild::kDefaultDevicePassword);
    return password;
}

void RegisterDeviceMetaTypes()
{
    qRegisterMetaType<DeviceInfo *>("DeviceInfo *");
}
