#include "app/EndRequests.h"

#include <windows.h>

#include <utility>

namespace {

std::function<void()> requested;

// Returning from a close, logoff or shutdown event ends the process (and the system ends it
// by itself about five seconds after the event): the handler waits this long, so that the
// program gives back what it holds and leaves main first, which ends this thread too.
constexpr DWORD kEndingGraceMs = 4500;

BOOL WINAPI OnConsoleControl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        requested();
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        requested();
        Sleep(kEndingGraceMs);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void CatchEndRequests(std::function<void()> onRequest)
{
    requested = std::move(onRequest);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}
