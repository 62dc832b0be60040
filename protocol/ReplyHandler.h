#pragma once
// The receive path of one datagram: unwrap, match the sender to its record,
// change the record as the reply says and tell the window.

#include "core/ZarnLog.h"
#include "core/DeviceInfo.h"
#include "core/DeviceRegistry.h"
#include "protocol/EnvelopeCodec.h"
#include "protocol/ReplyHost.h"
#include "protocol/ReplyReader.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

class QHostAddress;
class QMutex;

class ReplyHandler
{
public:
    // registry, its non-recursive lock and host must outlive the handler.
    ReplyHandler(DeviceRegistry &mapInfo, QMutex &mapMutex, ReplyHost &replyHost,
                 EnvelopeCodec envelopeCodec = EnvelopeCodec());

    ReplyHandler(const ReplyHandler &) = delete;
    ReplyHandler &operator=(const ReplyHandler &) = delete;

    // Takes the registry lock for the record changes, row redraws and
    // re-requests; detaches and disconnect notices run after it is released,
    // in the order they arose. Re-entrant: a host call that spins an event
    // loop may deliver the next datagram here.
    void HandleDatagram(const QByteArray &payload, const QHostAddress &sender);

    // Search replies enter found servers only while the window's own search runs, and at
    // most kMaxFoundServers of them per search: anyone on the network can send them.
    static constexpr int kMaxFoundServers = 1024;
    void BeginSearch();
    void EndSearch();

    // A disconnect notice counts for a device this computer held this long ago at most:
    // the state reply that shows the new holder may come just before the notice.
    static constexpr qint64 kJustHeldMs = 10000;

private:
    // Effects that must not run under the registry lock.
    struct DeferredEffect
    {
        enum Kind { Detach, NotifyDisconnectedBy } kind;
        DeviceInfo info;  // Detach: the record as it was handed over
        QString cpuName;  // NotifyDisconnectedBy: who forced the release
        QString byIp;
    };

    void SetSenderKey(const QHostAddress &sender);
    void Dispatch(int iAction, const ReplyReader &data);
    void HandleSearch(const ReplyReader &data);
    void HandleLogin(DeviceInfo &info, const ReplyReader &data);
    void HandleQueryState(DeviceInfo &info, const ReplyReader &data);
    void HandleRequest(DeviceInfo &info, const ReplyReader &data);
    void HandleDisconnect(DeviceInfo &info, const ReplyReader &data);
    void HandleForceDisconnect(DeviceInfo &info, const ReplyReader &data);
    void RunDeferredEffects();
    bool HeldOrJustHeld(const DeviceInfo &info) const;

    DeviceRegistry &registry;
    QMutex &registryMutex;
    ReplyHost &host;
    EnvelopeCodec codec;
    ReplyReader reader;                   // reused: its parser keeps its buffers
    QString senderKey;                    // reused, so a reply costs no address text allocation
    std::vector<DeferredEffect> deferred; // reused between datagrams

    bool searchOpen = false;
    int foundThisSearch = 0;
    // When each added server last answered while its device was held here.
    QElapsedTimer clock;
    QHash<QString, qint64> heldAtMs;
    // Servers whose device was requested again at its hold's end, until they answer: only
    // the refusal of that request lets the USB client drop the device (another request
    // refused meanwhile, say a user's click, changes nothing).
    QSet<QString> askedAgainAt;
    // Lines about dropped datagrams, one a second each whatever a flood sends.
    zarnlog::RepeatLimit unreadableLines;
    zarnlog::RepeatLimit unknownActionLines;
    zarnlog::RepeatLimit unknownSenderLines;
    zarnlog::RepeatLimit searchDropLines;
    zarnlog::RepeatLimit noticeDropLines;
    // Lines about a known server's replies, one a second per server and kind: a server, or
    // anyone sending with its address, may repeat a reply as fast as the network carries it.
    zarnlog::SenderRepeatLimit loginLines;
    zarnlog::SenderRepeatLimit releaseLines;
    zarnlog::SenderRepeatLimit forceLines;
    zarnlog::SenderRepeatLimit lossLines;
};
