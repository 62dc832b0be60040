#pragma once
// An added server's record as the requests read it: an address, an account, no time limit.

#include "core/DeviceInfo.h"

#include <QString>

inline DeviceInfo ServerRecord(const QString &strIp)
{
    DeviceInfo info;
    info.ip = strIp;
    info.userName = QStringLiteral("alice");
    info.password = QStringLiteral("pw-1");
    info.time = QStringLiteral("0");
    return info;
}
