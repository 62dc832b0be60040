#pragma once
// The platform side of RestrictToOwner. Plain C++, so that the Windows side stays free of
// Qt types.

#include <string>

// `path` is in the file system's encoding. See RestrictToOwner.
bool RestrictPathToOwner(const std::string &path);
