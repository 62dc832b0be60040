#pragma once
// Settings and the client live in the user's data folder; nobody else may read them.

#include <QString>

// Takes every group and other permission off the file or folder at strPath and
// adds none: a read-only file stays read-only. True when nothing more than the
// owner's permissions is left (also when there was nothing to take). On Windows
// the per-user data folder is private by its access list; nothing is changed.
bool RestrictToOwner(const QString &strPath);
