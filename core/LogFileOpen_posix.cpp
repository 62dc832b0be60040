#include "core/LogFileOpen.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OpenedLogFile OpenLogFileForAppend(const std::string &utf8Path)
{
    // O_NOFOLLOW: a link in the file's place fails with ELOOP instead of being followed.
    // O_NONBLOCK: a FIFO there must not hold the program until someone reads it.
    const int fd = open(utf8Path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
    if (fd < 0)
        return {-1, errno == ELOOP ? LogFileRefusal::Link : LogFileRefusal::CannotOpen};
    // Judged on the descriptor, so a swap after the open is caught too.
    struct stat info {};
    LogFileRefusal refusal = LogFileRefusal::None;
    if (fstat(fd, &info) != 0)
        refusal = LogFileRefusal::CannotOpen;
    else if (!S_ISREG(info.st_mode))
        refusal = LogFileRefusal::NotAPlainFile;
    else if (info.st_uid != geteuid())
        refusal = LogFileRefusal::OwnedByAnother;
    else if (info.st_nlink != 1)
        refusal = LogFileRefusal::Link; // a hard link: the same file under another name
    else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && fchmod(fd, info.st_mode & S_IRWXU) != 0)
        refusal = LogFileRefusal::CannotOpen;
    if (refusal != LogFileRefusal::None) {
        close(fd);
        return {-1, refusal};
    }
    // Appends to a plain file never wait; the flag only guarded the open.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {fd, LogFileRefusal::None};
}
