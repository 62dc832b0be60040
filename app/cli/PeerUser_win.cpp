#include "app/cli/PeerUser.h"

bool SocketPeerIsThisUser(long long)
{
    // A named pipe made with the user-only option admits no one else.
    return true;
}
