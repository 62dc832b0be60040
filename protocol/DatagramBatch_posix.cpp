#include "protocol/DatagramBatch.h"

#include <sys/socket.h>

#include <cstring>

namespace {
// A slot holds the largest UDP payload, so no datagram is cut; the kernel writes only
// what arrives, so untouched pages of the slots cost no memory.
constexpr int kSlotBytes = 65536;
} // namespace

struct DatagramBatch::Buffers
{
    std::unique_ptr<char[]> bytes{new char[std::size_t(kCapacity) * kSlotBytes]};
    mmsghdr headers[kCapacity];
    iovec vectors[kCapacity];
    sockaddr_storage senders[kCapacity];
};

DatagramBatch::DatagramBatch() : buffers(std::make_unique<Buffers>())
{
    Buffers &b = *buffers;
    std::memset(b.headers, 0, sizeof b.headers);
    for (int i = 0; i < kCapacity; ++i) {
        b.vectors[i] = {b.bytes.get() + std::size_t(i) * kSlotBytes, kSlotBytes};
        b.headers[i].msg_hdr.msg_name = &b.senders[i];
        b.headers[i].msg_hdr.msg_iov = &b.vectors[i];
        b.headers[i].msg_hdr.msg_iovlen = 1;
    }
}

DatagramBatch::~DatagramBatch() = default;

int DatagramBatch::Read(std::intptr_t descriptor)
{
    Buffers &b = *buffers;
    // The kernel writes the length of each sender address it fills in.
    for (mmsghdr &header : b.headers)
        header.msg_hdr.msg_namelen = sizeof(sockaddr_storage);
    const int count = recvmmsg(int(descriptor), b.headers, kCapacity, MSG_DONTWAIT, nullptr);
    return count > 0 ? count : 0;
}

const char *DatagramBatch::Data(int i) const
{
    return buffers->bytes.get() + std::size_t(i) * kSlotBytes;
}

int DatagramBatch::Size(int i) const
{
    return int(buffers->headers[i].msg_len);
}

const sockaddr *DatagramBatch::Sender(int i) const
{
    return reinterpret_cast<const sockaddr *>(&buffers->senders[i]);
}
