#pragma once
// The main window's command channel to the USB client: attach a server's device,
// detach one server, detach all. Each operation opens the channel, exchanges its
// commands one reply at a time and closes it again. Runs in the caller's thread.

#include "core/DeviceInfo.h"
#include "core/ReentryGuard.h"
#include "usbclient/PipeTransport.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <memory>

class FdControl : public QThread
{
    Q_OBJECT

public:
    // A null transport means the platform's channel with its default paths.
    explicit FdControl(std::shared_ptr<PipeTransport> transport = nullptr, QObject *parent = nullptr);

    bool ConnectVhui(DeviceInfo info);
    bool DisConnectVhui(DeviceInfo info);
    void DisConnectAllVhui();
    // One command and its reply on the open channel. `strRecv` is left as it was when the
    // client sent nothing, and cleared when the read failed. False only when no reply came
    // within the transport's bound: the client hangs and the operation should end.
    bool SendDataToFd(int fd, const QString &strCmd, QString &strRecv);
    // Whether the channel opens now (a client serves it); sends nothing.
    bool ChannelOpens();
    // From now on a failure is only logged, never shown: the program is ending, perhaps at a
    // logout or on a signal that reached the client too, and a box would wait for nobody.
    void LogFailuresOnly() { failuresOnlyLogged = true; }

private:
    // Shows `text` in a blocking warning unless a channel warning is already open (then
    // only logs it). Called without the channel lock: the box's event loop may detach.
    void Warn(const QString &text);

    std::shared_ptr<PipeTransport> transport;
    QMutex mutex;
    // Held while a warning is open. Its event loop goes on running the ticks that attach;
    // no attach is tried meanwhile, so one failure never piles up boxes.
    ReentryGuard warningOpen;
    bool failuresOnlyLogged = false;
};
