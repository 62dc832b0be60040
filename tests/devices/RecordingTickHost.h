#pragma once
// A tick host that records what the ticks ask of the main window and redraws
// through a real device table when one is given.

#include "devices/DeviceTableView.h"
#include "devices/TickHost.h"

#include <QMutex>
#include <QStringList>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

class RecordingTickHost : public TickHost
{
public:
    struct Sent
    {
        int action;
        QString ip;
        bool lockHeld; // whether the registry lock was held while sending
    };

    explicit RecordingTickHost(QMutex &mapMutex) : registryLock(mapMutex) {}

    void SendUdp(int iAction, const DeviceInfo &info) override
    {
        std::unique_lock<QMutex> probe(registryLock, std::try_to_lock);
        sent.push_back({iAction, info.ip, !probe.owns_lock()});
    }
    void UpdateDeviceToTable(const DeviceInfo &info) override
    {
        redraws << info.ip;
        if (view)
            view->UpdateDeviceToTable(info.ip);
    }
    bool ConnectVhui(DeviceInfo info) override
    {
        attaches << info.ip;
        if (onAttach)
            onAttach();
        return attachResult;
    }
    void ResizeColumns(QProgressBar *) override { ++resizes; }

    // The actions sent, in order, for one address.
    std::vector<int> ActionsTo(const QString &ip) const
    {
        std::vector<int> actions;
        for (const Sent &s : sent)
            if (s.ip == ip)
                actions.push_back(s.action);
        return actions;
    }
    void Clear()
    {
        sent.clear();
        redraws.clear();
        attaches.clear();
        resizes = 0;
    }

    DeviceTableView *view = nullptr;
    bool attachResult = true;
    std::function<void()> onAttach;
    std::vector<Sent> sent;
    QStringList redraws;
    QStringList attaches;
    int resizes = 0;

private:
    QMutex &registryLock;
};
