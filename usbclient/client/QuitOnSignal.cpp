/*
 * Turns a signal into a normal event loop quit: the handler writes the signal number into a pipe,
 * and a notifier on the read end logs it and calls quit().
 */
#include "usbclient/client/QuitOnSignal.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The handler may only write to a pipe; the event loop reads the other end.
int g_wakeFds[2] = {-1, -1};
} // namespace

QuitOnSignal::QuitOnSignal() = default;

QuitOnSignal::~QuitOnSignal()
{
    // The notifier goes first, while the descriptor it watches is still open.
    delete notifier;
    for (int &fd : g_wakeFds) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

bool QuitOnSignal::Install()
{
    // Non-blocking, so the drain loop below ends on an empty pipe and the handler cannot hang on a
    // full one.
    if (pipe2(g_wakeFds, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    notifier = new QSocketNotifier(g_wakeFds[0], QSocketNotifier::Read);
    connect(notifier, &QSocketNotifier::activated, this, [] {
        char signalNumber = 0;
        // The last byte read stays: SIGTERM followed by SIGINT logs 2.
        while (read(g_wakeFds[0], &signalNumber, 1) > 0) {
        }
        qInfo() << "ending on signal" << int(signalNumber);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = &QuitOnSignal::Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

void QuitOnSignal::Handler(int signalNumber)
{
    const char number = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t ignored = write(g_wakeFds[1], &number, 1);
}
