/*
 * Holds one path for the whole process, empty until it is set.
 */
#include "app/DataDirectory.h"

static QString &storage()
{
    static QString path;
    return path;
}

const QString &DataDirectory()
{
    return storage();
}

void SetDataDirectory(const QString &path)
{
    storage() = path;
}
