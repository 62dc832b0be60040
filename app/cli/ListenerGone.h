#pragma once
// Whether the listening end of the command socket is still there for commands to reach.
// Plain C++, so that the Windows side stays free of Qt types.

// True when no socket is left at `path`, the full name a local server listens on: Qt's
// Unix server gives its socket up, and removes its file, when an accept fails.
bool ListenerGone(const char *path);
