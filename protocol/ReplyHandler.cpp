#include "protocol/ReplyHandler.h"

#include "core/ZarnLog.h"
#include "core/ActionCode.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>

namespace {

bool IsSuccess(const ReplyReader &data)
{
    return data.TextIs(QLatin1String("Result"), QLatin1String("Success"));
}

// Writes the dotted text of an IPv4 address into a reused buffer.
void WriteDottedQuad(quint32 address, QString *pText)
{
    pText->resize(15);
    QChar *out = pText->data();
    int n = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int octet = int((address >> shift) & 0xffu);
        if (octet >= 100)
            out[n++] = QLatin1Char(char('0' + octet / 100));
        if (octet >= 10)
            out[n++] = QLatin1Char(char('0' + octet / 10 % 10));
        out[n++] = QLatin1Char(char('0' + octet % 10));
        if (shift > 0)
            out[n++] = QLatin1Char('.');
    }
    pText->resize(n);
}

} // namespace

ReplyHandler::ReplyHandler(DeviceRegistry &mapInfo, QMutex &mapMutex, ReplyHost &replyHost,
                           EnvelopeCodec envelopeCodec)
    : registry(mapInfo), registryMutex(mapMutex), host(replyHost), codec(std::move(envelopeCodec))
{
    senderKey.reserve(15);
    clock.start();
}

void ReplyHandler::BeginSearch()
{
    searchOpen = true;
    foundThisSearch = 0;
}

void ReplyHandler::EndSearch()
{
    searchOpen = false;
}

void ReplyHandler::HandleDatagram(const QByteArray &payload, const QHostAddress &sender)
{
    ZTRACE();
    SetSenderKey(sender);
    const QByteArray plain = codec.Unwrap(payload);
    // The reader is reused: a nested call, from an event loop that a deferred effect spins,
    // comes once this one has read all it needs (the effects keep copies).
    if (!reader.Read(plain)) {
        int heldBack = 0;
        if (unreadableLines.allow(&heldBack)) {
            ZINFO() << "Error :parsing json file-data:" << zarnlog::peerText(plain)
                           + zarnlog::RepeatLimit::heldBackNote(heldBack);
            ZTRACE() << QCoreApplication::translate("ZarnVirtualUSB", "解析json文件错误！");
        }
        return;
    }
    ZTRACE() << "object size:" << reader.MemberCount();
    {
        ZLOCK_BEFORE();
        QMutexLocker locker(&registryMutex);
        ZLOCK_AFTER();
        Dispatch(reader.Action(), reader);
    }
    RunDeferredEffects();
}

// Replies are matched by the sender's dotted IPv4 text; any other sender
// leaves the key empty and matches no record.
void ReplyHandler::SetSenderKey(const QHostAddress &sender)
{
    bool isIpv4 = false;
    const quint32 address = sender.toIPv4Address(&isIpv4);
    if (isIpv4)
        WriteDottedQuad(address, &senderKey);
    else
        senderKey.clear();
}

void ReplyHandler::Dispatch(int iAction, const ReplyReader &data)
{
    ZTRACE() << iAction << senderKey;
    switch (iAction) {
    case Search:
        HandleSearch(data);
        return;
    case Login:
    case QueryState:
    case Request:
    case Disconnect:
    case ForceDisconnect:
        break;
    default: {
        int heldBack = 0;
        if (unknownActionLines.allow(&heldBack))
            ZINFO() << QStringLiteral("Error Code:%1").arg(iAction) + zarnlog::RepeatLimit::heldBackNote(heldBack);
        return;
    }
    }
    DeviceInfo *pInfo = senderKey.isEmpty() ? nullptr : registry.find(senderKey);
    if (!pInfo) {
        int heldBack = 0;
        if (unknownSenderLines.allow(&heldBack))
            ZTRACE() << QCoreApplication::translate("ZarnVirtualUSB", "设备不存在") + zarnlog::RepeatLimit::heldBackNote(heldBack);
        return;
    }
    if (pInfo->saved && (pInfo->state == OccupiedBySelf || pInfo->attached))
        heldAtMs.insert(senderKey, clock.elapsed());
    switch (iAction) {
    case Login:
        HandleLogin(*pInfo, data);
        break;
    case QueryState:
        HandleQueryState(*pInfo, data);
        break;
    case Request:
        HandleRequest(*pInfo, data);
        break;
    case Disconnect:
        HandleDisconnect(*pInfo, data);
        break;
    case ForceDisconnect:
        HandleForceDisconnect(*pInfo, data);
        break;
    }
}

void ReplyHandler::HandleSearch(const ReplyReader &data)
{
    ZTRACE();
    if (!searchOpen) {
        int heldBack = 0;
        if (searchDropLines.allow(&heldBack))
            ZINFO() << QStringLiteral("Search reply from %1 outside a search: dropped").arg(senderKey)
                           + zarnlog::RepeatLimit::heldBackNote(heldBack);
        return;
    }
    // A known server keeps its record as it is; a sender without IPv4 address cannot be one.
    if (senderKey.isEmpty() || registry.contains(senderKey))
        return;
    if (foundThisSearch >= kMaxFoundServers) {
        int heldBack = 0;
        if (searchDropLines.allow(&heldBack))
            ZINFO() << QStringLiteral("Search reply from %1 dropped: %2 servers found already").arg(senderKey).arg(foundThisSearch)
                           + zarnlog::RepeatLimit::heldBackNote(heldBack);
        return;
    }
    ++foundThisSearch;
    DeviceInfo &info = registry.getOrInsert(senderKey);
    info.device = data.Text(QLatin1String("HostName"));
    info.ip = senderKey;
    info.mac = data.Text(QLatin1String("Mac"));
    info.csid = data.Text(QLatin1String("Csid"));
    ZINFO() << QStringLiteral("Search new Device %1").arg(info.ip);
}

void ReplyHandler::HandleLogin(DeviceInfo &info, const ReplyReader &data)
{
    ZTRACE();
    info.refreshRow = true;
    const bool success = IsSuccess(data);
    if (success) {
        info.state = Offline;
        info.awaitingReply = false;
    } else {
        info.state = LoginFailed;
    }
    int heldBack = 0;
    if (loginLines.allow(info.ip, &heldBack))
        ZINFO() << (success ? QStringLiteral("Device %1 login success") : QStringLiteral("Device %1 login failed")).arg(info.ip)
                       + zarnlog::RepeatLimit::heldBackNote(heldBack);
    host.UpdateDeviceToTable(info);
}

void ReplyHandler::HandleQueryState(DeviceInfo &info, const ReplyReader &data)
{
    ZTRACE();
    const bool hasState = data.Has(QLatin1String("State"));
    const int reported = data.IntegerOrZero(QLatin1String("State"));
    bool answered = true; // the reply says who has the device now
    bool askedAgain = false;
    if (hasState && reported == 0) {
        const bool wasHeld = info.state == OccupiedBySelf || info.attached;
        info.refreshRow = info.state != Free;
        info.state = Free;
        // A device this computer held without limit is asked for again at once; so is one
        // whose hold is to be kept past its end, for the same time as before.
        if (info.selfUnlimited)
            info.time = QStringLiteral("-1");
        if (info.selfUnlimited || (info.keepAtEnd && wasHeld)) {
            host.SendUdp(Request, info);
            askedAgain = true;
        }
    } else if (hasState && reported == 1) {
        info.occupiedIp = data.Text(QLatin1String("OccupiedIp"));
        info.occupiedCpuName = data.Text(QLatin1String("OccupiedCpuName"));
        info.remainTime = data.Text(QLatin1String("RemainTime"));
        const bool bySelf = info.occupiedIp == host.CurrentLocalIp();
        const qint32 occupied = bySelf ? OccupiedBySelf : OccupiedByOther;
        info.refreshRow = info.state != occupied;
        info.state = occupied;
        const bool unlimited = info.remainTime.toInt() == -1;
        (bySelf ? info.selfUnlimited : info.otherUnlimited) = unlimited;
    } else if (hasState && reported == 2) {
        info.refreshRow = info.state != Busy;
        info.state = Busy;
    } else if (data.TextIs(QLatin1String("Result"), QLatin1String("Fail"))) {
        info.refreshRow = info.state != LoginFailed;
        info.state = LoginFailed;
    } else {
        answered = false;
    }
    // The server no longer gives the device to this computer (its time ran out before our
    // release arrived, it restarted, another computer has it now): the USB client must drop
    // it too, whatever the row showed in between (Offline after missed polls, say). A device
    // asked for again stays with the USB client meanwhile, so a job printing on it goes on:
    // the answer to that request decides (another holder, a refusal).
    if (askedAgain)
        askedAgainAt.insert(info.ip);
    else if (answered)
        askedAgainAt.remove(info.ip);
    if (answered && !askedAgain && info.state != OccupiedBySelf && info.attached) {
        deferred.push_back({DeferredEffect::Detach, info, {}, {}});
        info.attached = false;
    }
    info.awaitingReply = false;
    host.UpdateDeviceToTable(info);
}

void ReplyHandler::HandleRequest(DeviceInfo &info, const ReplyReader &data)
{
    ZTRACE() << "Result:" << zarnlog::peerText(data.Text(QLatin1String("Result")));
    host.RequestAnswered(info, IsSuccess(data));
    // A granted request shows with the next state reply. A device asked for again at its
    // hold's end is still with the USB client: refused, it goes (one held without limit is
    // asked for again while the server reports it free, as before).
    const bool askedAgain = askedAgainAt.remove(info.ip) || info.selfUnlimited;
    if (IsSuccess(data) || !askedAgain || info.state != Free || !info.attached)
        return;
    ZINFO() << QStringLiteral("Device %1 not granted again").arg(info.ip);
    info.refreshRow = true;
    deferred.push_back({DeferredEffect::Detach, info, {}, {}});
    info.attached = false;
    host.UpdateDeviceToTable(info);
}

void ReplyHandler::HandleDisconnect(DeviceInfo &info, const ReplyReader &data)
{
    ZTRACE();
    int heldBack = 0;
    const bool logged = releaseLines.allow(info.ip, &heldBack);
    if (IsSuccess(data)) {
        info.state = Offline;
        deferred.push_back({DeferredEffect::Detach, info, {}, {}});
        info.attached = false;
        if (logged)
            ZINFO() << QStringLiteral("Disconnect device %1 succeed").arg(info.ip) + zarnlog::RepeatLimit::heldBackNote(heldBack);
    } else {
        ZTRACE() << "Func:" << "SlotMessageReceive" << ",Line:" << __LINE__;
        ZTRACE() << "contains:" << data.Has(QLatin1String("Result"))
                 << ",Result:" << zarnlog::peerText(data.Text(QLatin1String("Result")));
        if (logged)
            ZINFO() << QStringLiteral("Disconnect device %1 failed").arg(info.ip) + zarnlog::RepeatLimit::heldBackNote(heldBack);
    }
    host.UpdateDeviceToTable(info);
    info.selfUnlimited = false;
    // Polling pauses while the server settles a release it made. A refused release
    // changed nothing there; pausing for it would keep the state from ever being asked
    // again while the countdown repeats the release every second.
    if (IsSuccess(data))
        info.pollPause = 2;
}

void ReplyHandler::HandleForceDisconnect(DeviceInfo &info, const ReplyReader &data)
{
    ZTRACE();
    const QString cpuName = data.Text(QLatin1String("CpuName"));
    const QString byIp = data.Text(QLatin1String("Ip"));
    if (IsSuccess(data)) {
        // The answer to this computer's own force release.
        info.state = Offline;
        deferred.push_back({DeferredEffect::Detach, info, {}, {}});
        info.attached = false;
        int heldBack = 0;
        if (forceLines.allow(info.ip, &heldBack))
            ZINFO() << QStringLiteral("Force disconnect other device %1 succeed").arg(info.ip)
                           + zarnlog::RepeatLimit::heldBackNote(heldBack);
        host.UpdateDeviceToTable(info);
        info.selfUnlimited = false;
    } else if (!byIp.isEmpty() && !HeldOrJustHeld(info)) {
        // Anyone can send this notice; it means something only for a device held here.
        int heldBack = 0;
        if (noticeDropLines.allow(&heldBack))
            ZINFO() << QStringLiteral("Disconnect notice from %1 for a device not held here: ignored").arg(info.ip)
                           + zarnlog::RepeatLimit::heldBackNote(heldBack);
        return;
    } else if (!byIp.isEmpty()) {
        // This computer lost the device to cpuName at byIp.
        int heldBack = 0;
        const bool logged = lossLines.allow(info.ip, &heldBack);
        const QString line = QStringLiteral("device %1 is disconnected").arg(info.ip);
        if (logged)
            ZINFO() << line + zarnlog::RepeatLimit::heldBackNote(heldBack);
        info.state = Offline;
        if (logged)
            ZINFO() << line;
        host.UpdateDeviceToTable(info);
        info.otherUnlimited = false;
        info.selfUnlimited = false;
        // The server gave the device to the other computer: our USB client lets go of it,
        // so the winner can use it and a later grant to us attaches it again.
        if (info.attached) {
            deferred.push_back({DeferredEffect::Detach, info, {}, {}});
            info.attached = false;
        }
        deferred.push_back({DeferredEffect::NotifyDisconnectedBy, info, cpuName, byIp});
    } else {
        // Refused: nothing changed at the server, so polling goes on (see HandleDisconnect).
        return;
    }
    info.pollPause = 2;
}

bool ReplyHandler::HeldOrJustHeld(const DeviceInfo &info) const
{
    const auto held = heldAtMs.constFind(info.ip);
    return info.saved && held != heldAtMs.constEnd() && clock.elapsed() - *held <= kJustHeldMs;
}

void ReplyHandler::RunDeferredEffects()
{
    if (deferred.empty())
        return;
    // A host call may spin an event loop that hands the next datagram to
    // HandleDatagram; that call records and runs its own effects.
    std::vector<DeferredEffect> effects;
    effects.swap(deferred);
    for (DeferredEffect &effect : effects) {
        switch (effect.kind) {
        case DeferredEffect::Detach:
            host.DisConnectVhui(effect.info);
            break;
        case DeferredEffect::NotifyDisconnectedBy:
            host.ShowDisconnectedBy(effect.info.ip, effect.cpuName, effect.byIp);
            ZTRACE() << QCoreApplication::translate("ZarnVirtualUSB", "out messagebox");
            break;
        }
    }
    // Hand the buffer back so the next reply with an effect reuses it.
    effects.clear();
    if (deferred.empty())
        deferred.swap(effects);
}
