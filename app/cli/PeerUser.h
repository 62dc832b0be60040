#pragma once
// Who is at the other end of a connected local socket. Plain C++, so that the Windows
// side stays free of Qt types.

// True when the other end of the connected local socket `descriptor` runs as this
// process's user.
bool SocketPeerIsThisUser(long long descriptor);
