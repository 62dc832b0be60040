#pragma once
// Who may own the user's own files on Windows.

#include <windows.h>

#include <vector>

// The current user's SID, kept in `buffer`; null when it cannot be read.
PSID CurrentUserSid(std::vector<BYTE> &buffer);

// The user, the system and the administrators may own and change the user's own files.
bool IsTrustedForUser(PSID sid, PSID user);
