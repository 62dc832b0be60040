#pragma once
// Where the running window listens for commands: a local socket in the user's runtime
// folder (XDG_RUNTIME_DIR, a folder only the user may enter); empty when there is none.

#include <QString>

QString CommandSocketPath();

// True when the other end of the connected local socket runs as this process's user.
bool PeerIsThisUser(qintptr socketDescriptor);
