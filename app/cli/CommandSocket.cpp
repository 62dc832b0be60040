#include "app/cli/CommandSocket.h"

#include "app/cli/PeerUser.h"

#include <QDir>
#include <QStandardPaths>

QString CommandSocketPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : QDir(folder).absoluteFilePath(QStringLiteral("ZarnVirtualUSB.socket"));
}

bool PeerIsThisUser(qintptr socketDescriptor)
{
    return SocketPeerIsThisUser(static_cast<long long>(socketDescriptor));
}
