#include "settings/OwnerOnlyPath.h"

#include <sys/stat.h>

bool RestrictPathToOwner(const std::string &path)
{
    struct stat info {};
    // A missing path or a link (never what it points to) is not changed.
    if (lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
        return false;
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return true;
    return chmod(path.c_str(), info.st_mode & S_IRWXU) == 0;
}
