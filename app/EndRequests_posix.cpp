#include "app/EndRequests.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler only writes a byte: all else waits for the event loop.
int selfPipe[2] = {-1, -1};

void WriteToSelfPipe(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request that is not yet read: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(selfPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void CatchEndRequests(std::function<void()> onRequest)
{
    if (::pipe2(selfPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Lives as long as the application object, whose event loop reads the pipe; a signal
    // after it only writes a byte that nobody reads.
    auto *notifier = new QSocketNotifier(selfPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onRequest = std::move(onRequest)] {
        char bytes[64];
        while (::read(selfPipe[0], bytes, sizeof bytes) > 0) {
        }
        onRequest();
    });
    struct sigaction action {};
    action.sa_handler = WriteToSelfPipe;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts go on, so no part of the program sees EINTR for it.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}
