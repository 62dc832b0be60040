#include "protocol/RequestBuilder.h"

#include "app/log/ZarnLog.h"
#include "protocol/ActionCode.h"

namespace {

void PutAddressing(const QString &strLocalIp, const QString &strCpuName, QJsonObject *pData)
{
    pData->insert(QStringLiteral("Ip"), strLocalIp);
    pData->insert(QStringLiteral("CpuName"), strCpuName);
}

void PutAccount(const DeviceInfo &info, QJsonObject *pData)
{
    pData->insert(QStringLiteral("UserName"), info.userName);
    pData->insert(QStringLiteral("PassWord"), info.password);
}

// The servers read "0" as "no time"; the client means "without limit" by it.
QString UserTimeOf(const DeviceInfo &info)
{
    return info.time == QLatin1String("0") ? QStringLiteral("-1") : info.time;
}

bool HasAddress(const DeviceInfo &info)
{
    if (!info.ip.isEmpty())
        return true;
    ZTRACE() << "must have ip";
    return false;
}

} // namespace

bool BuildRequest(int iAction, const DeviceInfo &info, const QString &strLocalIp,
                  const QString &strCpuName, QJsonObject *pData)
{
    *pData = QJsonObject();
    switch (iAction) {
    case Search:
        ZINFO() << "Search device";
        PutAddressing(strLocalIp, strCpuName, pData);
        return true;
    case Login:
        if (!HasAddress(info))
            return false;
        ZINFO() << QStringLiteral("Login device : %1").arg(info.ip);
        break;
    case QueryState:
        if (!HasAddress(info))
            return false;
        break;
    case Request:
        // Logged before the address check, so an empty address shows in the log.
        ZINFO() << QStringLiteral("Request device : %1").arg(info.ip);
        if (!HasAddress(info))
            return false;
        pData->insert(QStringLiteral("UserTime"), UserTimeOf(info));
        break;
    case Disconnect:
        if (!HasAddress(info))
            return false;
        ZINFO() << QStringLiteral("Disconnect device : %1").arg(info.ip);
        break;
    case ForceDisconnect:
        if (!HasAddress(info))
            return false;
        ZINFO() << QStringLiteral("Force Disconnect device : %1").arg(info.ip);
        break;
    default:
        ZTRACE() << "Error parameters";
        ZINFO() << QStringLiteral("Error code:%1").arg(iAction);
        return false;
    }
    PutAddressing(strLocalIp, strCpuName, pData);
    PutAccount(info, pData);
    return true;
}
