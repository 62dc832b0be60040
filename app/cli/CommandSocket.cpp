#include "app/cli/CommandSocket.h"

#include <QDir>
#include <QStandardPaths>

#if defined(Q_OS_LINUX)
#include <sys/socket.h>
#include <unistd.h>
#elif defined(Q_OS_UNIX)
#include <sys/types.h>
#include <unistd.h>
#endif

QString CommandSocketPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : QDir(folder).absoluteFilePath(QStringLiteral("ZarnVirtualUSB.socket"));
}

bool PeerIsThisUser(qintptr socketDescriptor)
{
#if defined(Q_OS_LINUX)
    ucred peer{};
    socklen_t size = sizeof(peer);
    return getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    return getpeereid(int(socketDescriptor), &uid, &gid) == 0 && uid == geteuid();
#else
    // A named pipe made with the user-only option admits no one else.
    Q_UNUSED(socketDescriptor);
    return true;
#endif
}
