#pragma once
// A UDP socket on a free loopback port playing a print server: it receives
// requests and decodes them with the build keys.

#include "protocol/EnvelopeCodec.h"

#include <QUdpSocket>

class ServerSocket
{
public:
    ServerSocket();
    quint16 Port() const { return socket.localPort(); }
    bool IsBound() const { return socket.state() == QAbstractSocket::BoundState; }

    // The next request, waiting at most a few seconds; parsed is false when none came.
    EnvelopeCodec::Decoded Next();
    int PayloadSizeOfLast() const { return lastPayloadSize; }

private:
    QUdpSocket socket;
    EnvelopeCodec codec;
    int lastPayloadSize = -1;
};
