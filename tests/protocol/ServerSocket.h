#pragma once
// A UDP socket on a free port playing a print server: it receives
// requests and decodes them with the build keys.

#include "protocol/EnvelopeCodec.h"

#include <QHostAddress>
#include <QUdpSocket>

class ServerSocket
{
public:
    // On 127.0.0.1 unless told otherwise (any IPv4 address takes the whole loopback net).
    explicit ServerSocket(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost));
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
