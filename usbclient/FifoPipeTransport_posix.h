#pragma once
// The USB client's POSIX channel: a request FIFO written to and a response FIFO read
// from. Both must be FIFOs owned by the current user; anything else is refused.

#include "usbclient/PipeTransport.h"

#include <string>

class FifoPipeTransport : public PipeTransport
{
public:
    static constexpr const char *kDefaultRequestPath = "/tmp/vhclient";
    static constexpr const char *kDefaultResponsePath = "/tmp/vhclient_response";

    explicit FifoPipeTransport(std::string requestPath = kDefaultRequestPath,
                               std::string responsePath = kDefaultResponsePath,
                               int replyTimeoutMs = kDefaultReplyTimeoutMs);
    ~FifoPipeTransport() override;

    int Open() override;
    int Write(int fd, const std::string &command) override;
    int Read(int fd, char *buffer, int capacity) override;
    void Close(int fd) override;

private:
    void CloseResponse();

    const std::string requestPath;
    const std::string responsePath;
    const int replyTimeoutMs;
    // Opened before each command is written, so the client's reply always finds a reader.
    int responseFd = -1;
    bool commandSent = false;
};
