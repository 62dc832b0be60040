#include "protocol/RequestBuilder.h"

#include "core/ZarnLog.h"
#include "core/ActionCode.h"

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

// A time of "0" goes out as "-1", the servers' form of "without limit".
QString UserTimeOf(const DeviceInfo &info)
{
    return info.time == QLatin1String("0") ? QStringLiteral("-1") : info.time;
}

} // namespace

bool BuildRequest(int iAction, const DeviceInfo &info, const QString &strLocalIp,
                  const QString &strCpuName, QJsonObject *pData)
{
    *pData = QJsonObject();
    if (iAction == Search) {
        ZINFO() << "Search device";
        PutAddressing(strLocalIp, strCpuName, pData);
        return true;
    }
    if (iAction < Login || iAction > ForceDisconnect) {
        ZTRACE() << "Error parameters";
        ZINFO() << QStringLiteral("Error code:%1").arg(iAction);
        return false;
    }
    // A request is logged before the address check, so an empty address shows in the log.
    if (iAction == Request)
        ZINFO() << QStringLiteral("Request device : %1").arg(info.ip);
    if (info.ip.isEmpty()) {
        ZTRACE() << "must have ip";
        return false;
    }
    // Every other request carries the account: never one with a stand-in password.
    if (info.passwordUnavailable) {
        ZTRACE() << "password unavailable, not sent";
        return false;
    }
    LogOutgoingRequest(iAction, info);
    if (iAction == Request)
        pData->insert(QStringLiteral("UserTime"), UserTimeOf(info));
    PutAddressing(strLocalIp, strCpuName, pData);
    PutAccount(info, pData);
    return true;
}

void LogOutgoingRequest(int iAction, const DeviceInfo &info)
{
    switch (iAction) {
    case Login:
        ZINFO() << QStringLiteral("Login device : %1").arg(info.ip);
        break;
    case Disconnect:
        ZINFO() << QStringLiteral("Disconnect device : %1").arg(info.ip);
        break;
    case ForceDisconnect:
        ZINFO() << QStringLiteral("Force Disconnect device : %1").arg(info.ip);
        break;
    default: // QueryState is sent every two seconds and not logged; Request logs before its checks
        break;
    }
}
