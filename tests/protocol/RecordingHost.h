#pragma once
// The window's side of the reply handler, recording each call as text with
// whether the registry lock was held at that moment ("locked" / "unlocked").

#include "protocol/ReplyHost.h"

#include <QMutex>
#include <QStringList>

#include <functional>
#include <vector>

class RecordingHost : public ReplyHost
{
public:
    explicit RecordingHost(QMutex &registryMutex) : mutex(registryMutex) {}

    QString localIp = QStringLiteral("192.168.1.20");
    QStringList calls;
    std::vector<DeviceInfo> sent;     // records handed to SendUdp
    std::vector<DeviceInfo> detached; // records handed to DisConnectVhui
    std::function<void(const DeviceInfo &)> onSend;
    std::function<void()> onDetach;   // stands in for a modal box spinning the event loop

    QString CurrentLocalIp() const override { return localIp; }
    void UpdateDeviceToTable(const DeviceInfo &info) override
    {
        calls << QStringLiteral("update %1 %2").arg(info.ip, LockText());
    }
    void SendUdp(int iAction, const DeviceInfo &info) override
    {
        calls << QStringLiteral("send %1 %2 %3").arg(iAction).arg(info.ip, LockText());
        sent.push_back(info);
        if (onSend)
            onSend(info);
    }
    void DisConnectVhui(DeviceInfo info) override
    {
        calls << QStringLiteral("detach %1 %2").arg(info.ip, LockText());
        detached.push_back(info);
        if (onDetach)
            onDetach();
    }
    void ShowDisconnectedBy(const QString &strIp, const QString &strCpuName,
                            const QString &strByIp) override
    {
        calls << QStringLiteral("notify %1 %2:%3 %4").arg(strIp, strCpuName, strByIp, LockText());
    }

private:
    QString LockText()
    {
        if (!mutex.tryLock())
            return QStringLiteral("locked");
        mutex.unlock();
        return QStringLiteral("unlocked");
    }

    QMutex &mutex;
};
