/*
 * Hands the Qt path, in the file system's encoding, to the platform side.
 */
#include "settings/OwnerOnly.h"

#include "settings/OwnerOnlyPath.h"

#include <QFile>

bool RestrictToOwner(const QString &strPath)
{
    return RestrictPathToOwner(QFile::encodeName(strPath).toStdString());
}
