#include "app/cli/PeerUser.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

bool SocketPeerIsThisUser(long long descriptor)
{
#if defined(SO_PEERCRED)
    // Linux: the credentials the peer had when it connected.
    ucred peer{};
    socklen_t size = sizeof(peer);
    return getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
#else
    // The BSDs and macOS.
    uid_t uid = 0;
    gid_t gid = 0;
    return getpeereid(int(descriptor), &uid, &gid) == 0 && uid == geteuid();
#endif
}
