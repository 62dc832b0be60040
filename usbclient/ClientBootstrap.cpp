#include "usbclient/ClientBootstrap.h"

#include "core/ZarnLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

bool Is64BitCpuArchitecture(const QString &architecture)
{
    // QSysInfo's 64-bit names mostly end in "64"; the others are listed.
    return architecture.endsWith(QLatin1String("64")) || architecture == QLatin1String("sparcv9")
        || architecture == QLatin1String("s390x");
}

QString ClientFileName(bool is64Bit)
{
    return is64Bit ? QStringLiteral("vhui64.exe") : QStringLiteral("vhui32.exe");
}

QString ClientResourcePath(bool is64Bit)
{
    return QStringLiteral(":/ZarnVirtualUSB/Image/") + ClientFileName(is64Bit);
}

namespace {

bool MadeForOwnerOnly(const QString &path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

} // namespace

bool MakeDirectoryLevel(const QString &path)
{
    return QFileInfo(path).isDir() || (QDir().mkdir(path) && MadeForOwnerOnly(path));
}

bool MakeDirectoryPath(const QString &path)
{
    const QString parent = QFileInfo(path).absolutePath();
    return QFileInfo(path).isDir() || ((QFileInfo(parent).isDir() || QDir().mkpath(parent)) && MakeDirectoryLevel(path));
}

bool ExtractClient(const QString &resourcePath, const QString &clientPath)
{
    if (QFile::exists(clientPath))
        return true;
    // QFile::copy writes a temporary file and renames it, so a failed copy leaves no
    // partial client behind that a later run would take as complete.
    if (!QFile::copy(resourcePath, clientPath)) {
        ZINFO() << "client copy failed:" << clientPath;
        return false;
    }
    // The copy keeps the resource's read-only mode.
    const QFileDevice::Permissions ownerAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    if (!QFile::setPermissions(clientPath, QFile::permissions(clientPath) | ownerAll))
        ZINFO() << "client permissions not set:" << clientPath;
    return true;
}

void StartClient(QProcess &process, const QString &clientPath)
{
    // A pipe that nobody reads would fill this process's memory with whatever the client
    // writes; a hub it talks to decides much of that.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(clientPath, {QStringLiteral("-g")}, QIODevice::WriteOnly);
}
