#pragma once
// The byte channel to the USB client: open, one command out, one reply in, close.
// Plain C++ so that the Windows implementation stays free of Qt types.

#include <memory>
#include <string>

class PipeTransport
{
public:
    // One reply never exceeds this many bytes.
    static constexpr int kReplyCapacity = 1024;
    // Read() result when no reply came within the transport's bound.
    static constexpr int kTimedOut = -2;
    // How long a reply may take by default.
    static constexpr int kDefaultReplyTimeoutMs = 3000;

    virtual ~PipeTransport() = default;

    // A descriptor for this operation's commands; negative when the client cannot be reached.
    virtual int Open() = 0;
    // Sends the command bytes and the channel's terminator in one write; the write's result.
    virtual int Write(int fd, const std::string &command) = 0;
    // One read of at most `capacity` bytes of the reply to the last command:
    // the count, 0 when the client sent nothing, -1 on failure, kTimedOut after the bound.
    virtual int Read(int fd, char *buffer, int capacity) = 0;
    virtual void Close(int fd) = 0;
};

// The platform's channel with its default paths and reply bound.
std::shared_ptr<PipeTransport> MakePlatformPipeTransport();
