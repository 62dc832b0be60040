/*
 * Compares the owner of the default request path with the effective user; lstat judges a link
 * itself, and a missing path yields an empty string.
 */
#include "usbclient/ChannelOwner.h"

#include "usbclient/FifoPipeTransport_posix.h"

#include <sys/stat.h>
#include <unistd.h>

std::string DefaultChannelOfAnotherUser()
{
    struct stat info {};
    const char *path = FifoPipeTransport::kDefaultRequestPath;
    return lstat(path, &info) == 0 && info.st_uid != geteuid() ? std::string(path) : std::string();
}
