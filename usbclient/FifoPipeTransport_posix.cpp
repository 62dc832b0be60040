#include "usbclient/FifoPipeTransport_posix.h"

#include "core/ZarnLog.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why `info` is not a FIFO of the current user; null when it is one.
const char *FifoRefusal(const struct stat &info)
{
    if (S_ISLNK(info.st_mode))
        return "a symbolic link, not a FIFO";
    if (!S_ISFIFO(info.st_mode))
        return "not a FIFO";
    if (info.st_uid != geteuid())
        return "a FIFO of another user";
    return nullptr;
}

void LogRefusal(const std::string &path, const char *reason)
{
    ZINFO() << QStringLiteral("channel refused %1: %2").arg(QString::fromStdString(path), QLatin1String(reason));
}

// True when `path` is a FIFO of the current user now (logs why not).
bool IsOwnFifo(const std::string &path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        LogRefusal(path, "missing");
        return false;
    }
    if (const char *reason = FifoRefusal(info)) {
        LogRefusal(path, reason);
        return false;
    }
    return true;
}

// Opens `path` without blocking, only when it is a FIFO of the current user. The path is
// checked before opening (so no device or other file is ever opened) and the descriptor
// after (so a swap in between is caught).
int OpenOwnFifo(const std::string &path, int mode)
{
    if (!IsOwnFifo(path))
        return -1;
    const int fd = open(path.c_str(), mode | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (const char *reason = fstat(fd, &info) != 0 ? "unreadable" : FifoRefusal(info)) {
        LogRefusal(path, reason);
        close(fd);
        return -1;
    }
    return fd;
}

// A write to a FIFO whose reader went away raises SIGPIPE, which would end the whole
// program. Keep the signal blocked for this write and discard one it raised.
ssize_t WriteWithoutSigpipe(int fd, const char *data, size_t size)
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previousMask;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

    const ssize_t written = write(fd, data, size);
    const int writeError = errno;
    if (written < 0 && writeError == EPIPE && !alreadyPending) {
        const timespec noWait {0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    errno = writeError;
    return written;
}

// Waits for the reply to become readable; false when the bound passed first.
bool WaitReadable(int fd, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watch {fd, POLLIN, 0};
        const int ready = poll(&watch, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// How long the client may take to close its end after writing a reply.
constexpr int kWriterCloseMs = 200;

// The reply is usually read before the client has closed its end of the FIFO. Wait for
// that close, dropping whatever did not fit, before the next command: Linux reports
// end-of-file to a non-blocking reader that was opened while a writer was attached as
// soon as that writer goes, so the next reply would otherwise seem empty.
void WaitForWriterClose(int fd)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriterCloseMs);
    char scrap[PipeTransport::kReplyCapacity];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watch {fd, POLLIN, 0};
        const int ready = poll(&watch, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || read(fd, scrap, sizeof scrap) == 0)
            return;
    }
}

} // namespace

FifoPipeTransport::FifoPipeTransport(std::string request, std::string response, int timeoutMs)
    : requestPath(std::move(request))
    , responsePath(std::move(response))
    , replyTimeoutMs(timeoutMs)
{
}

FifoPipeTransport::~FifoPipeTransport()
{
    CloseResponse();
}

int FifoPipeTransport::Open()
{
    // Non-blocking: with no client reading the request FIFO this fails at once (ENXIO).
    const int fd = OpenOwnFifo(requestPath, O_WRONLY);
    // A channel whose replies could come from anywhere is no channel: no command goes out.
    if (fd >= 0 && !IsOwnFifo(responsePath)) {
        close(fd);
        return -1;
    }
    return fd;
}

int FifoPipeTransport::Write(int fd, const std::string &command)
{
    CloseResponse();
    // Opening for reading without blocking succeeds with no writer yet; the client then
    // finds this reader when it opens the FIFO for its reply.
    responseFd = OpenOwnFifo(responsePath, O_RDONLY);
    if (responseFd < 0)
        return -1;
    const std::string bytes = command + '\n';
    const ssize_t written = WriteWithoutSigpipe(fd, bytes.data(), bytes.size());
    commandSent = written == static_cast<ssize_t>(bytes.size());
    return static_cast<int>(written);
}

int FifoPipeTransport::Read(int, char *buffer, int capacity)
{
    // A command that did not reach the client gets no reply: no need to wait for one.
    if (responseFd < 0 || !commandSent) {
        CloseResponse();
        return -1;
    }
    int result = kTimedOut;
    if (WaitReadable(responseFd, replyTimeoutMs)) {
        const ssize_t count = read(responseFd, buffer, static_cast<size_t>(capacity));
        result = count < 0 ? -1 : static_cast<int>(count);
        if (count > 0)
            WaitForWriterClose(responseFd);
    }
    CloseResponse();
    return result;
}

void FifoPipeTransport::Close(int fd)
{
    CloseResponse();
    if (fd >= 0)
        close(fd);
}

void FifoPipeTransport::CloseResponse()
{
    if (responseFd >= 0)
        close(responseFd);
    responseFd = -1;
    commandSent = false;
}

std::shared_ptr<PipeTransport> MakePlatformPipeTransport()
{
    return std::make_shared<FifoPipeTransport>();
}
