#include "settings/OwnerOnly.h"

#include <QFile>
#include <QFileInfo>

bool RestrictToOwner(const QString &strPath)
{
#ifdef Q_OS_UNIX
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo info(strPath);
    if (!info.exists() || info.isSymLink())
        return false;
    const QFileDevice::Permissions now = info.permissions();
    if (!(now & others))
        return true;
    return QFile::setPermissions(strPath, now & owner);
#else
    Q_UNUSED(strPath);
    return true;
#endif
}
