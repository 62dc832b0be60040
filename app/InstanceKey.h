#pragma once
// The name under which the system knows the single-instance segment: one per user, where
// another user can neither make it first nor use it. Plain C++, so that the Windows side
// stays free of Qt types.

#include <string>

// `name`: ASCII letters and digits. POSIX: a key file of that name in `userFolder` (UTF-8), a
// folder that only this user can write (the runtime folder), so no other user makes the
// file, or a segment under it, first. Windows: the name with the user's security identifier
// (in the session's own namespace).
std::string UserInstanceKey(const std::string &name, const std::string &userFolder);

// True when a segment exists under `nativeKey` that this user did not make or that other
// users may use: it is no instance of this user's, and must not keep the window from starting.
bool SegmentOfAnotherUser(const std::string &nativeKey);
