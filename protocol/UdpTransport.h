#pragma once
// The client's two UDP sockets: sendSocket carries every request, receiveSocket takes the
// replies on the chosen local address. While a poll sends, the replies that arrive are
// taken off the socket every few sends so a burst from many servers does not overflow it;
// a socket whose replies stay unread from one watchdog tick to the next is replaced.
// Where the system can, a poll's requests go out and the waiting replies are read several
// with one call.

#include "core/DeviceInfo.h"
#include "protocol/DatagramBatch.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

class QUdpSocket;
class RequestSender;

class UdpTransport : public QObject
{
    Q_OBJECT

public:
    // Receives every reply, in the order it came; may spin an event loop.
    using ReplySink = std::function<void(const QByteArray &payload, const QHostAddress &sender)>;

    // How many poll requests go out before the replies that arrived meanwhile are taken in.
    static constexpr int kPollSendsBetweenReads = 32;
    // The replies to a poll trickle in for tens of milliseconds; telling about them at most
    // this often lets one read take many instead of waking the program for each.
    static constexpr int kReadSpacingMs = 5;
    // Handing on a burst of replies (a thousand servers changing state in one poll, each
    // row redrawn) stops after this long; the rest follow in the next event-loop pass.
    static constexpr qint64 kHandSliceMs = 8;
    // Replies taken off the socket but not handed on yet are at most this many; while as
    // many wait, the next ones wait on the socket (whose buffer the system bounds).
    static constexpr std::size_t kMaxBufferedReplies = 4096;

    UdpTransport(quint16 serverPort, quint16 clientPort, ReplySink sink, QObject *parent = nullptr);
    ~UdpTransport() override;

    // Closes the receive socket and binds a new one to (strIp, client port); an empty
    // address binds every IPv4 address.
    void Rebind(const QString &strIp);
    // The last Rebind found the port bound by another socket (another program, or another
    // user's window on this computer).
    bool PortTaken() const { return portTaken; }

    // One request to a server (or a search broadcast) from strLocalIp.
    void Send(int iAction, const DeviceInfo &info, const QString &strLocalIp);

    // Runs sendAll with its requests sent in batches, taking replies in every
    // kPollSendsBetweenReads sends; then hands on every reply that has come. The computer's
    // name is taken anew for each poll.
    void Poll(const std::function<void()> &sendAll);

    // Hands on the replies taken in during a poll, then every datagram waiting on the socket,
    // for kHandSliceMs at most: then the rest wait for a later pass (RepliesWaiting again).
    void ReadReplies();

    // Replaces the receive socket (bound to the same address) when replies wait on it and
    // none was read since the previous tick.
    void WatchdogTick();

    // Whether datagrams wait on the receive socket.
    bool RepliesWaitUnread() const;

Q_SIGNALS:
    // The receive socket has datagrams to read: at once when the last read was
    // kReadSpacingMs ago or more, else that long after it; or replies taken in wait to be
    // handed on after a slice ran out. Connected directly.
    void RepliesWaiting();

private:
    struct Reply
    {
        QByteArray payload;
        QHostAddress sender;
    };

    void OnDatagramsArrived();
    void TakeInPendingReplies();
    // Appends every datagram waiting on `socket` to bufferedReplies; whether any came.
    bool TakeIn(QUdpSocket *socket);
    void Buffer(const char *data, int size, const QHostAddress &sender);

    const quint16 clientPort;
    ReplySink sink;
    QUdpSocket *sendSocket = nullptr;
    // Closed sockets stay children of the transport: one may still be on the stack of a
    // reply handler that opened a box (and so a nested event loop) from its signal.
    QUdpSocket *receiveSocket = nullptr;
    QString boundIp;
    std::unique_ptr<RequestSender> requestSender;
    bool portTaken = false;
    bool pollSending = false;
    int pollSent = 0;
    std::deque<Reply> bufferedReplies;
    DatagramBatch batch;
    // The socket's own read of the datagram that ends a round.
    std::unique_ptr<char[]> lastRead;
    QElapsedTimer sinceRead;
    QTimer spacedRead;
    // Datagrams read so far; the watchdog restarts a socket only when replies stay unread.
    quint64 repliesRead = 0;
    quint64 repliesReadAtWatchdog = 0;
};
