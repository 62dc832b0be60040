#include "protocol/UdpTransport.h"

#include "core/ZarnLog.h"
#include "protocol/RequestSender.h"

#include <QUdpSocket>

namespace {
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
}

UdpTransport::UdpTransport(quint16 serverPort, quint16 iClientPort, ReplySink replySink, QObject *parent)
    : QObject(parent)
    , clientPort(iClientPort)
    , sink(std::move(replySink))
    , sendSocket(new QUdpSocket(this))
    , requestSender(std::make_unique<RequestSender>(sendSocket, serverPort))
{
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
    // Room for the replies of many servers to one poll (the system may grant less).
    receiveSocket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferBytes);
    ZINFO() << "bind" << strIp << clientPort << (bound ? "true" : "false");
    connect(receiveSocket, &QUdpSocket::readyRead, this, &UdpTransport::RepliesWaiting, Qt::DirectConnection);
}

void UdpTransport::Send(int iAction, DeviceInfo info, const QString &strLocalIp)
{
    requestSender->SendUdp(iAction, std::move(info), strLocalIp);
    if (pollSending && ++pollSent % kPollSendsBetweenReads == 0)
        TakeInPendingReplies();
}

void UdpTransport::TakeInPendingReplies()
{
    while (receiveSocket && receiveSocket->hasPendingDatagrams()) {
        bufferedReplies.push_back(receiveSocket->receiveDatagram());
        ++repliesRead;
    }
}

void UdpTransport::Poll(const std::function<void()> &sendAll)
{
    pollSending = true;
    pollSent = 0;
    sendAll();
    pollSending = false;
    ReadReplies();
}

void UdpTransport::ReadReplies()
{
    // Replies taken off the socket during the poll come first, in the order they came.
    while (!bufferedReplies.empty()) {
        const QNetworkDatagram datagram = std::move(bufferedReplies.front());
        bufferedReplies.pop_front();
        sink(datagram.data(), datagram.senderAddress());
    }
    // Every pending datagram is handled; a box opened by a reply may replace the socket meanwhile.
    QPointer<QUdpSocket> socket = receiveSocket;
    while (socket && socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        ++repliesRead;
        sink(datagram.data(), datagram.senderAddress());
    }
}

// Replies that merely arrived since the last read are left to the reader.
void UdpTransport::WatchdogTick()
{
    const bool nothingReadSinceLastTick = repliesRead == repliesReadAtWatchdog;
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
