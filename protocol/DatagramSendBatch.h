#pragma once
// Several datagrams to a UDP socket in one system call, where the system has one. Where it
// has none, Add takes nothing and the caller writes each datagram with the socket's own call.

#include <cstdint>
#include <memory>

class QByteArray;
class QHostAddress;
class QUdpSocket;

class DatagramSendBatch
{
public:
    static constexpr int kCapacity = 32;

    DatagramSendBatch();
    ~DatagramSendBatch();
    DatagramSendBatch(const DatagramSendBatch &) = delete;
    DatagramSendBatch &operator=(const DatagramSendBatch &) = delete;

    // Queues `payload` (shared, not copied) for an IPv4 `destination`; false, queuing
    // nothing, when the batch is full, the address is no IPv4 one or the system has no call
    // for a batch.
    bool Add(const QByteArray &payload, const QHostAddress &destination, std::uint16_t port);

    // Sends what is queued on `socket`, in the order it was queued, and empties the batch.
    // A datagram the system refuses is lost, as one the socket's own call sends would be.
    void Send(QUdpSocket *socket);

    bool IsEmpty() const;

private:
    struct Buffers;
    std::unique_ptr<Buffers> buffers;
};
