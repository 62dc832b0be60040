#pragma once
// Several datagrams from a bound UDP socket in one system call, where the system has one.
// Where it has none, Read takes nothing and the socket's own reads take every datagram.

#include <cstdint>
#include <memory>

struct sockaddr;

class DatagramBatch
{
public:
    static constexpr int kCapacity = 32;

    DatagramBatch();
    ~DatagramBatch();
    DatagramBatch(const DatagramBatch &) = delete;
    DatagramBatch &operator=(const DatagramBatch &) = delete;

    // Reads up to kCapacity datagrams waiting on the non-blocking socket `descriptor`, in
    // the order they came, without blocking; how many (0 also on an error).
    int Read(std::intptr_t descriptor);

    // Datagram i of the last Read.
    const char *Data(int i) const;
    int Size(int i) const;
    // Its sender, as the system gave it (for QHostAddress to read).
    const sockaddr *Sender(int i) const;

private:
    struct Buffers;
    std::unique_ptr<Buffers> buffers;
};
