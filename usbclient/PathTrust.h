#pragma once
// Whether a file or folder may be part of what this program runs as its user: it must be of
// the expected kind (no link), belong to the user, and be changeable by nobody else.
// Plain C++, so that the Windows side stays free of Qt types.

#include <string>

enum class PathTrust
{
    Trusted,
    Unreadable,       // missing, or its owner and access cannot be read
    WrongKind,        // a link, or a file where a folder belongs (or the other way round)
    OwnedByAnother,
    WritableByOthers,
};

// `utf8Path` names a folder when `folder` is true, else a file.
PathTrust CheckPathTrust(const std::string &utf8Path, bool folder);
