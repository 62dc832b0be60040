#include "protocol/UdpTransport.h"

#include "core/ZarnLog.h"
#include "protocol/RequestSender.h"

#include <QUdpSocket>

namespace {
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
// Room for the largest UDP payload.
constexpr int kMaxDatagramBytes = 65536;
}

UdpTransport::UdpTransport(quint16 serverPort, quint16 iClientPort, ReplySink replySink, QObject *parent)
    : QObject(parent)
    , clientPort(iClientPort)
    , sink(std::move(replySink))
    , sendSocket(new QUdpSocket(this))
    , requestSender(std::make_unique<RequestSender>(sendSocket, serverPort))
    , lastRead(new char[kMaxDatagramBytes])
{
    spacedRead.setSingleShot(true);
    connect(&spacedRead, &QTimer::timeout, this, &UdpTransport::RepliesWaiting);
    sinceRead.start();
}

UdpTransport::~UdpTransport() = default;

void UdpTransport::Rebind(const QString &strIp)
{
    if (receiveSocket) {
        receiveSocket->close();
        disconnect(receiveSocket, nullptr, this, nullptr);
    }
    receiveSocket = new QUdpSocket(this);
    boundIp = strIp;
    const QHostAddress address = strIp.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(strIp);
    const bool bound = receiveSocket->bind(address, clientPort);
    portTaken = !bound && receiveSocket->error() == QAbstractSocket::AddressInUseError;
    // Room for the replies of many servers to one poll (the system may grant less).
    receiveSocket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferBytes);
    ZINFO() << "bind" << strIp << clientPort << (bound ? "true" : "false");
    connect(receiveSocket, &QUdpSocket::readyRead, this, &UdpTransport::OnDatagramsArrived, Qt::DirectConnection);
}

// The socket stays silent until it is read, so waiting here costs no wakeups.
void UdpTransport::OnDatagramsArrived()
{
    const qint64 waitMs = kReadSpacingMs - sinceRead.elapsed();
    if (waitMs <= 0)
        Q_EMIT RepliesWaiting();
    else if (!spacedRead.isActive())
        spacedRead.start(int(waitMs));
}

void UdpTransport::Send(int iAction, const DeviceInfo &info, const QString &strLocalIp)
{
    requestSender->SendUdp(iAction, info, strLocalIp);
    if (pollSending && ++pollSent % kPollSendsBetweenReads == 0) {
        requestSender->FlushBatch();
        TakeInPendingReplies();
    }
}

void UdpTransport::TakeInPendingReplies()
{
    if (receiveSocket && bufferedReplies.size() < kMaxBufferedReplies)
        TakeIn(receiveSocket);
}

bool UdpTransport::TakeIn(QUdpSocket *socket)
{
    if (socket->state() != QAbstractSocket::BoundState)
        return false;
    const quint64 readBefore = repliesRead;
    for (;;) {
        const int count = batch.Read(socket->socketDescriptor());
        for (int i = 0; i < count; ++i)
            Buffer(batch.Data(i), batch.Size(i), QHostAddress(batch.Sender(i)));
        if (count == DatagramBatch::kCapacity)
            continue;
        // The socket's own read ends the round: it takes a datagram that came just now, or
        // finds none; either way the socket tells about the next one again, which it does
        // only after it was read itself.
        QHostAddress sender;
        const qint64 size = socket->readDatagram(lastRead.get(), kMaxDatagramBytes, &sender);
        if (size < 0)
            break;
        Buffer(lastRead.get(), int(size), sender);
    }
    return repliesRead != readBefore;
}

void UdpTransport::Buffer(const char *data, int size, const QHostAddress &sender)
{
    bufferedReplies.push_back({QByteArray(data, size), sender});
    ++repliesRead;
}

void UdpTransport::Poll(const std::function<void()> &sendAll)
{
    pollSending = true;
    pollSent = 0;
    requestSender->ReadCpuName();
    requestSender->OpenBatch();
    sendAll();
    requestSender->CloseBatch();
    pollSending = false;
    ReadReplies();
}

void UdpTransport::ReadReplies()
{
    // Replies taken off the socket before come first, in the order they came. A box opened
    // by a reply may replace the socket meanwhile; the closed one gives nothing more.
    spacedRead.stop();
    QElapsedTimer slice;
    slice.start();
    QPointer<QUdpSocket> socket = receiveSocket;
    do {
        while (!bufferedReplies.empty()) {
            if (slice.elapsed() >= kHandSliceMs) {
                spacedRead.start(0);
                return;
            }
            const Reply reply = std::move(bufferedReplies.front());
            bufferedReplies.pop_front();
            sink(reply.payload, reply.sender);
        }
    } while (socket && TakeIn(socket));
    sinceRead.start();
}

// Replies that merely arrived since the last read are left to the reader.
void UdpTransport::WatchdogTick()
{
    // Replies still being handed on leave the socket waiting: that is no stuck socket.
    const bool nothingReadSinceLastTick = repliesRead == repliesReadAtWatchdog && bufferedReplies.empty();
    repliesReadAtWatchdog = repliesRead;
    if (RepliesWaitUnread() && nothingReadSinceLastTick) {
        ZTRACE() << "接收不到数据，重启";
        Rebind(boundIp);
    }
}

bool UdpTransport::RepliesWaitUnread() const
{
    return receiveSocket && receiveSocket->hasPendingDatagrams();
}
