#include "protocol/RequestBuilder.h"

#include "core/ZarnLog.h"
#include "core/ActionCode.h"

namespace {

void PutAddressing(const RequestInputs &inputs, QJsonObject *pData)
{
    pData->insert(QStringLiteral("Ip"), inputs.localIp);
    pData->insert(QStringLiteral("CpuName"), inputs.cpuName);
}

void PutAccount(const RequestInputs &inputs, QJsonObject *pData)
{
    pData->insert(QStringLiteral("UserName"), inputs.userName);
    pData->insert(QStringLiteral("PassWord"), inputs.password);
}

// A time of "0" goes out as "-1", the servers' form of "without limit".
QString UserTimeOf(const RequestInputs &inputs)
{
    return inputs.time == QLatin1String("0") ? QStringLiteral("-1") : inputs.time;
}

} // namespace

bool BuildRequest(int iAction, const RequestInputs &inputs, QJsonObject *pData)
{
    *pData = QJsonObject();
    if (iAction == Search) {
        ZINFO() << "Search device";
        PutAddressing(inputs, pData);
        return true;
    }
    if (iAction < Login || iAction > ForceDisconnect) {
        ZTRACE() << "Error parameters";
        ZINFO() << QStringLiteral("Error code:%1").arg(iAction);
        return false;
    }
    // A request is logged before the address check, so an empty address shows in the log.
    if (iAction == Request)
        ZINFO() << QStringLiteral("Request device : %1").arg(inputs.ip);
    if (inputs.ip.isEmpty()) {
        ZTRACE() << "must have ip";
        return false;
    }
    LogOutgoingRequest(iAction, inputs.ip);
    if (iAction == Request)
        pData->insert(QStringLiteral("UserTime"), UserTimeOf(inputs));
    PutAddressing(inputs, pData);
    PutAccount(inputs, pData);
    return true;
}

void LogOutgoingRequest(int iAction, const QString &strIp)
{
    switch (iAction) {
    case Login:
        ZINFO() << QStringLiteral("Login device : %1").arg(strIp);
        break;
    case Disconnect:
        ZINFO() << QStringLiteral("Disconnect device : %1").arg(strIp);
        break;
    case ForceDisconnect:
        ZINFO() << QStringLiteral("Force Disconnect device : %1").arg(strIp);
        break;
    default: // QueryState is sent every two seconds and not logged; Request logs before its checks
        break;
    }
}
