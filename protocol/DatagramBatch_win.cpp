// Windows has no call that reads several datagrams at once: the socket's own reads take
// every datagram, one by one.
#include "protocol/DatagramBatch.h"

struct DatagramBatch::Buffers
{
};

DatagramBatch::DatagramBatch() = default;

DatagramBatch::~DatagramBatch() = default;

int DatagramBatch::Read(std::intptr_t)
{
    return 0;
}

const char *DatagramBatch::Data(int) const
{
    return nullptr;
}

int DatagramBatch::Size(int) const
{
    return 0;
}

const sockaddr *DatagramBatch::Sender(int) const
{
    return nullptr;
}
