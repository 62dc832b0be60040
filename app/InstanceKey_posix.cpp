#include "app/InstanceKey.h"

#include <cerrno>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

std::string UserInstanceKey(const std::string &name, const std::string &userFolder)
{
    return userFolder + "/" + name + ".instance";
}

bool SegmentOfAnotherUser(const std::string &nativeKey)
{
    // The System V key that QSharedMemory derives from its key file.
    const key_t key = ftok(nativeKey.c_str(), 'Q');
    if (key == -1)
        return false;
    const int id = shmget(key, 0, 0);
    if (id == -1)
        return errno == EACCES; // one we may not even look at is someone else's
    shmid_ds info {};
    if (shmctl(id, IPC_STAT, &info) != 0)
        return true;
    const uid_t self = geteuid();
    return info.shm_perm.cuid != self || info.shm_perm.uid != self || (info.shm_perm.mode & 077) != 0;
}
