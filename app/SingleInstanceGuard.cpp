#include "app/SingleInstanceGuard.h"

#include "app/InstanceKey.h"
#include "app/StaleSegment.h"
#include "core/ZarnLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

SingleInstanceGuard::SingleInstanceGuard(const QString &key, const QString &userFolder)
{
    // The title made a plain name, for the system's names of files and objects.
    const QByteArray name = "zarn-" + QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    memory.setNativeKey(QString::fromStdString(UserInstanceKey(name.toStdString(), userFolder.toStdString())));
}

QString SingleInstanceGuard::DefaultUserFolder()
{
    // Qt gives no runtime folder whose owner or access is wrong; the home is the user's too.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::homePath() : runtime;
}

bool SingleInstanceGuard::AnotherInstanceRuns()
{
    const std::string nativeKey = memory.nativeKey().toStdString();
    if (SegmentOfAnotherUser(nativeKey)) {
        ZINFO() << QStringLiteral("The single-instance key %1 is taken by another user; this copy runs unguarded")
                       .arg(memory.nativeKey());
        return false;
    }
    RemoveStaleSegment(nativeKey);
    if (memory.attach(QSharedMemory::ReadWrite))
        return true;
    // The outcome is not checked: without the segment the program still runs.
    memory.create(1, QSharedMemory::ReadWrite);
    return false;
}
