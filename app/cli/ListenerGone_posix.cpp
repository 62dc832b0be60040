#include "app/cli/ListenerGone.h"

#include <sys/stat.h>

bool ListenerGone(const char *path)
{
    struct stat status {};
    return lstat(path, &status) != 0 || !S_ISSOCK(status.st_mode);
}
