#include "usbclient/PathTrust.h"

#include <sys/stat.h>
#include <unistd.h>

PathTrust CheckPathTrust(const std::string &utf8Path, bool folder)
{
    struct stat info {};
    // lstat: a link is judged itself, never what it points to.
    if (lstat(utf8Path.c_str(), &info) != 0)
        return PathTrust::Unreadable;
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return PathTrust::WrongKind;
    if (info.st_uid != geteuid())
        return PathTrust::OwnedByAnother;
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return PathTrust::WritableByOthers;
    return PathTrust::Trusted;
}
