/*
 * Runs each attach or detach as a short conversation on the transport: open the channel, send text
 * commands with a wait for the reply after each, close it. ConnectVhui first has the client know
 * the hub, then reads its device list and requests the devices listed under the server's name. The
 * commands all go through SendDataToFd, and its false ends the operation. A channel that does not
 * open and a reply that times out both end in Warn, which shows one box at a time.
 */
#include "usbclient/FdControl.h"

#include "core/ZarnLog.h"
#include "dialogs/notices/Notices.h"

#include <QMutexLocker>

namespace {

// Closes the operation's descriptor on every way out.
class OpenChannel
{
public:
    OpenChannel(PipeTransport &channel, int iFd) : transport(channel), fd(iFd) {}
    ~OpenChannel() { transport.Close(fd); }
    // A copy would close the same descriptor a second time.
    OpenChannel(const OpenChannel &) = delete;
    OpenChannel &operator=(const OpenChannel &) = delete;

private:
    PipeTransport &transport;
    const int fd;
};

// "<name>.<number>": what the client lists a device of the hub `name` by.
bool IsDeviceAddress(const QString &candidate, const QString &name)
{
    // For "srv.12" and the name "srv" this is 6 - 3 - 1 = 2 digits. Below 1 there is no room for a
    // dot and a number, and testing that first keeps at() within the string. The caller has
    // already matched the name itself.
    const int digits = candidate.size() - name.size() - 1;
    if (digits < 1 || candidate.at(name.size()) != QLatin1Char('.'))
        return false;
    for (int i = name.size() + 1; i < candidate.size(); ++i) {
        if (candidate.at(i) < QLatin1Char('0') || candidate.at(i) > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

FdControl::FdControl(std::shared_ptr<PipeTransport> pipeTransport, QObject *parent)
    : QThread(parent)
    , transport(pipeTransport ? std::move(pipeTransport) : MakePlatformPipeTransport())
{
}

// True once at least one listed device was requested without a timeout; the text of that reply is
// not looked at. A list without a matching device gives false and no warning.
bool FdControl::ConnectVhui(DeviceInfo info)
{
    if (warningOpen.Held()) {
        ZINFO() << "channel warning open, attach not tried:" << info.ip;
        return false;
    }
    ZLOCK_BEFORE();
    QMutexLocker locker(&mutex);
    ZLOCK_AFTER();
    ZTRACE() << info.ip << info.device;

    const int fd = transport->Open();
    if (fd < 0) {
        // The mutex is not recursive: a detach run by the box's event loop in this thread would
        // wait forever for a lock still held here.
        locker.unlock();
        Warn(tr("initialization failed(1)"));
        return false;
    }
    // Declared after `locker`, so a return that still holds the lock closes the descriptor before
    // releasing it.
    OpenChannel channel(*transport, fd);

    QString strRecvData;
    bool answered = SendDataToFd(fd, QStringLiteral("MANUAL HUB LIST"), strRecvData);
    ZTRACE() << " strRecvData:" << zarnlog::peerText(strRecvData);
    if (answered && !strRecvData.contains(info.ip + QLatin1Char(':')))
        answered = SendDataToFd(fd, QStringLiteral("MANUAL HUB ADD,%1").arg(info.ip), strRecvData);

    QString strListRecv;
    if (answered)
        answered = SendDataToFd(fd, QStringLiteral("LIST"), strListRecv);
    if (!answered) {
        locker.unlock();
        Warn(tr("initialization failed(1)"));
        return false;
    }
    ZTRACE() << " strListRecv:" << zarnlog::peerText(strListRecv);

    // The server's name opens a device address where it follows "(" and is followed by
    // ".<number>)". Found anywhere else (in the arrows of "-->" for a name "-", in a product
    // text, in the hub entry "(<ip>:<port>)") it names no device; an empty name names none.
    bool result = false;
    const QString opening = QLatin1Char('(') + info.device;
    int position = info.device.isEmpty() ? -1 : strListRecv.indexOf(opening);
    while (position >= 0) {
        const int start = position + 1;
        const int end = strListRecv.indexOf(QLatin1Char(')'), start);
        if (end < 0) {
            ZTRACE() << " error";
            return false;
        }
        // For the device "srv", the text "(srv.3)" gives the candidate "srv.3", which is then
        // requested as it stands.
        const QString candidate = strListRecv.mid(start, end - start);
        if (IsDeviceAddress(candidate, info.device)) {
            if (!SendDataToFd(fd, QStringLiteral("auto use device,%1").arg(candidate), strRecvData)) {
                locker.unlock();
                Warn(tr("initialization failed(1)"));
                return false;
            }
            result = true;
        }
        // Searching on from just past the current "(" moves forward each time, so the loop ends,
        // and it still finds a "(" that comes before the last ")".
        position = strListRecv.indexOf(opening, start);
    }
    return result;
}

bool FdControl::DisConnectVhui(DeviceInfo info)
{
    ZLOCK_BEFORE();
    QMutexLocker locker(&mutex);
    ZLOCK_AFTER();
    ZTRACE() << info.ip;

    const int fd = transport->Open();
    bool answered = false;
    if (fd >= 0) {
        // This inner scope closes the descriptor before a warning can start its event loop.
        OpenChannel channel(*transport, fd);
        QString strRecvData;
        answered = SendDataToFd(fd, QStringLiteral("MANUAL HUB REMOVE,%1").arg(info.ip), strRecvData);
    }
    if (!answered) {
        locker.unlock();
        Warn(tr("initialization failed(2)"));
    }
    return answered;
}

void FdControl::DisConnectAllVhui()
{
    ZTRACE();
    const int fd = transport->Open();
    // Stays false when the channel does not open, so that case and a reply that times out share
    // one warning.
    bool answered = false;
    if (fd >= 0) {
        OpenChannel channel(*transport, fd);
        QString strRecvData;
        answered = SendDataToFd(fd, QStringLiteral("MANUAL HUB REMOVE ALL"), strRecvData);
    }
    if (!answered)
        Warn(tr("initialization failed(4)"));
}

bool FdControl::SendDataToFd(int fd, const QString &strCmd, QString &strRecv)
{
    // toLatin1() turns every character outside Latin-1 into "?".
    const QByteArray command = strCmd.toLatin1();
    // A failed write is only logged here. The read below still runs, and the FIFO transport then
    // returns -1 at once instead of waiting, so `strRecv` is cleared and the result is true.
    const int written = transport->Write(fd, command.toStdString());
    ZTRACE() << "write ret:" << written;

    char buffer[PipeTransport::kReplyCapacity] = {};
    const int count = transport->Read(fd, buffer, PipeTransport::kReplyCapacity);
    if (count > 0) {
        // Up to the first zero byte, and never past what was read.
        strRecv = QString::fromLatin1(buffer, static_cast<int>(qstrnlen(buffer, static_cast<uint>(count))));
        ZTRACE() << "getdata:" << zarnlog::peerText(strRecv);
    } else if (count == PipeTransport::kTimedOut) {
        ZINFO() << "no reply within the bound to:" << zarnlog::peerText(strCmd);
        return false;
    } else if (count < 0) {
        strRecv.clear();
    } else {
        ZTRACE() << "nodata.";
    }
    return true;
}

bool FdControl::ChannelOpens()
{
    // On the FIFO transport, opening for writing fails at once while nobody reads the request
    // FIFO, so success means that some process has it open for reading.
    const int fd = transport->Open();
    if (fd < 0)
        return false;
    transport->Close(fd);
    return true;
}

void FdControl::Warn(const QString &text)
{
    if (failuresOnlyLogged) {
        ZINFO() << "USB client channel failed while ending:" << text;
        return;
    }
    // Held until this function returns, thus for as long as the box is open. A failure raised from
    // the box's event loop meanwhile does not enter and is only logged.
    const ReentryGuard::Hold open(warningOpen);
    if (!open.Entered()) {
        ZINFO() << "channel warning already open:" << text;
        return;
    }
    // Without a parent window, as the channel has none.
    Notices::Warn(nullptr, tr("Warning"), text);
}
