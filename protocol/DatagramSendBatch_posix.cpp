#include "protocol/DatagramSendBatch.h"

#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

struct DatagramSendBatch::Buffers
{
    struct Queued
    {
        QByteArray payload;
        quint32 ipv4 = 0;
        std::uint16_t port = 0;
    };
    Queued queued[kCapacity];
    int count = 0;
    mmsghdr headers[kCapacity];
    iovec vectors[kCapacity];
    sockaddr_storage destinations[kCapacity];
};

DatagramSendBatch::DatagramSendBatch() : buffers(std::make_unique<Buffers>())
{
}

DatagramSendBatch::~DatagramSendBatch() = default;

bool DatagramSendBatch::Add(const QByteArray &payload, const QHostAddress &destination, std::uint16_t port)
{
    Buffers &b = *buffers;
    bool isIpv4 = false;
    const quint32 ipv4 = destination.toIPv4Address(&isIpv4);
    if (!isIpv4 || b.count == kCapacity)
        return false;
    b.queued[b.count++] = {payload, ipv4, port};
    return true;
}

namespace {

// The family of the socket's own address: AF_INET, AF_INET6 (which reaches IPv4 addresses
// in their mapped form, as Qt's sockets bound to any address are), or 0 when unknown.
int SocketFamily(int descriptor)
{
    sockaddr_storage local;
    socklen_t length = sizeof local;
    if (getsockname(descriptor, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        return 0;
    return local.ss_family == AF_INET || local.ss_family == AF_INET6 ? local.ss_family : 0;
}

// Writes the address of ipv4:port in the socket's family; returns its length.
socklen_t WriteDestination(int family, quint32 ipv4, std::uint16_t port, sockaddr_storage *destination)
{
    std::memset(destination, 0, sizeof *destination);
    const quint32 networkOrder = htonl(ipv4);
    if (family == AF_INET) {
        auto *to = reinterpret_cast<sockaddr_in *>(destination);
        to->sin_family = AF_INET;
        to->sin_port = htons(port);
        to->sin_addr.s_addr = networkOrder;
        return sizeof(sockaddr_in);
    }
    auto *to = reinterpret_cast<sockaddr_in6 *>(destination);
    to->sin6_family = AF_INET6;
    to->sin6_port = htons(port);
    to->sin6_addr.s6_addr[10] = 0xff; // ::ffff:a.b.c.d
    to->sin6_addr.s6_addr[11] = 0xff;
    std::memcpy(&to->sin6_addr.s6_addr[12], &networkOrder, sizeof networkOrder);
    return sizeof(sockaddr_in6);
}

} // namespace

void DatagramSendBatch::Send(QUdpSocket *socket)
{
    Buffers &b = *buffers;
    const int count = b.count;
    b.count = 0;
    if (count == 0)
        return;
    const int descriptor = socket->state() == QAbstractSocket::BoundState ? int(socket->socketDescriptor()) : -1;
    const int family = descriptor >= 0 ? SocketFamily(descriptor) : 0;
    if (family == 0) {
        // A socket not bound yet binds with its first send, which its own call does.
        for (int i = 0; i < count; ++i)
            socket->writeDatagram(b.queued[i].payload, QHostAddress(b.queued[i].ipv4), b.queued[i].port);
    } else {
        std::memset(b.headers, 0, sizeof(mmsghdr) * std::size_t(count));
        for (int i = 0; i < count; ++i) {
            const Buffers::Queued &q = b.queued[i];
            b.vectors[i] = {const_cast<char *>(q.payload.constData()), std::size_t(q.payload.size())};
            b.headers[i].msg_hdr.msg_name = &b.destinations[i];
            b.headers[i].msg_hdr.msg_namelen = WriteDestination(family, q.ipv4, q.port, &b.destinations[i]);
            b.headers[i].msg_hdr.msg_iov = &b.vectors[i];
            b.headers[i].msg_hdr.msg_iovlen = 1;
        }
        for (int sent = 0; sent < count;) {
            const int done = sendmmsg(descriptor, b.headers + sent, unsigned(count - sent), 0);
            if (done > 0)
                sent += done;
            else if (errno != EINTR)
                ++sent; // the system refused this one: the rest go all the same
        }
    }
    for (int i = 0; i < count; ++i)
        b.queued[i].payload = QByteArray();
}

bool DatagramSendBatch::IsEmpty() const
{
    return buffers->count == 0;
}
