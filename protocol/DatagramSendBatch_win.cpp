// Windows has no call that sends several datagrams at once: the socket's own call sends
// every datagram, one by one.
#include "protocol/DatagramSendBatch.h"

struct DatagramSendBatch::Buffers
{
};

DatagramSendBatch::DatagramSendBatch() = default;

DatagramSendBatch::~DatagramSendBatch() = default;

bool DatagramSendBatch::Add(const QByteArray &, const QHostAddress &, std::uint16_t)
{
    return false;
}

void DatagramSendBatch::Send(QUdpSocket *)
{
}

bool DatagramSendBatch::IsEmpty() const
{
    return true;
}
