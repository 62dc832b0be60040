#pragma once
// Requests from outside that the program end, as closing its window does: SIGTERM, SIGINT
// and SIGHUP on POSIX systems (a logout, a shutdown, kill, Ctrl+C in its terminal); the
// console's Ctrl+C, Ctrl+Break, close, logoff and shutdown events on Windows. Plain C++, so
// that the Windows side stays free of Qt types.

#include <functional>

// From now on such a request no longer ends the process at once: each one calls
// `onRequest` instead, never inside a signal handler, but on a thread the platform chooses
// (the event loop's thread on POSIX, the console's handler thread on Windows). Callers
// post it to their own thread. Call it once, with the application object made: on POSIX
// the event loop watches the self-pipe that the signal handler writes to.
void CatchEndRequests(std::function<void()> onRequest);
