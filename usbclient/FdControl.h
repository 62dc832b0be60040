#pragma once
// The main window's command channel to the USB client: attach a server's device,
// detach one server, detach all. Each operation opens the channel, exchanges its
// commands one reply at a time and closes it again. Runs in the caller's thread.

#include "core/DeviceInfo.h"
#include "usbclient/PipeTransport.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class FdControl : public QThread
{
    Q_OBJECT

public:
    // Shows one modal warning and returns when it was closed.
    using WarningPresenter = std::function<void(const QString &title, const QString &text)>;

    // A null transport means the platform's channel with its default paths.
    explicit FdControl(std::shared_ptr<PipeTransport> transport = nullptr, QObject *parent = nullptr);

    bool ConnectVhui(DeviceInfo info);
    bool DisConnectVhui(DeviceInfo info);
    void DisConnectAllVhui();
    // One command and its reply on the open channel. `strRecv` is left as it was when the
    // client sent nothing, and cleared when the read failed. False only when no reply came
    // within the transport's bound: the client hangs and the operation should end.
    bool SendDataToFd(int fd, const QString &strCmd, QString &strRecv);

    void SetWarningPresenter(WarningPresenter presenter);

private:
    // Shows `text` unless a channel warning is already open (then only logs it).
    void Warn(const QString &text);

    std::shared_ptr<PipeTransport> transport;
    QMutex mutex;
    WarningPresenter presentWarning;
    // A warning box runs a nested event loop in which timers go on attaching; while it
    // is open no attach is tried, so one failure never piles up boxes.
    bool warningOpen = false;
};
