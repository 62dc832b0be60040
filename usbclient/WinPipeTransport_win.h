#pragma once
// The USB client's Windows channel: its named pipe through runtime-library descriptors.

#include "usbclient/PipeTransport.h"

#include <string>

class WinPipeTransport : public PipeTransport
{
public:
    static constexpr const char *kDefaultPipePath = "\\\\.\\pipe\\vhclient";

    explicit WinPipeTransport(std::string pipePath = kDefaultPipePath,
                              int replyTimeoutMs = kDefaultReplyTimeoutMs);

    int Open() override;
    int Write(int fd, const std::string &command) override;
    int Read(int fd, char *buffer, int capacity) override;
    void Close(int fd) override;

private:
    const std::string pipePath;
    const int replyTimeoutMs;
};
