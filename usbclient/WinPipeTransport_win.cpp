#include "usbclient/WinPipeTransport_win.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <utility>

namespace {
// How often a pending reply is looked for.
constexpr DWORD kPollStepMs = 10;
} // namespace

WinPipeTransport::WinPipeTransport(std::string path, int timeoutMs)
    : pipePath(std::move(path))
    , replyTimeoutMs(timeoutMs)
{
}

int WinPipeTransport::Open()
{
    // Binary: a text-mode descriptor drops carriage returns, ends a reply at a 0x1A byte and,
    // after a reply's final carriage return, blocks in a further read past the bound.
    return _open(pipePath.c_str(), _O_RDWR | _O_BINARY);
}

int WinPipeTransport::Write(int fd, const std::string &command)
{
    // The client reads a command up to its terminating zero byte.
    std::string bytes = command;
    bytes.push_back('\0');
    return _write(fd, bytes.data(), static_cast<unsigned int>(bytes.size()));
}

int WinPipeTransport::Read(int fd, char *buffer, int capacity)
{
    // A blocking _read would wait forever on a client that never answers, so wait
    // for the reply to arrive first, within the bound.
    const auto pipe = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (pipe == INVALID_HANDLE_VALUE)
        return -1;
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(replyTimeoutMs);
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
            return -1;
        if (available > 0)
            break;
        if (GetTickCount64() >= deadline)
            return kTimedOut;
        Sleep(kPollStepMs);
    }
    return _read(fd, buffer, static_cast<unsigned int>(capacity));
}

void WinPipeTransport::Close(int fd)
{
    _close(fd);
}

std::shared_ptr<PipeTransport> MakePlatformPipeTransport()
{
    return std::make_shared<WinPipeTransport>();
}
