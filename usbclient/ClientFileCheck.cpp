/*
 * Turns the trust checks on the client's path into one warning text. Refusal tests the file first,
 * then its folder and the folders above it up to the data folder, and stops at the first
 * objection. An empty string from Reason means that a path passed, and an empty result from
 * Refusal means that all the checked paths did.
 */
#include "usbclient/ClientFileCheck.h"

#include "core/ZarnLog.h"
#include "usbclient/PathTrust.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Why `path` is not to be trusted, as the end of the warning; empty when it is.
QString Reason(const QString &path, bool folder)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (CheckPathTrust(path.toUtf8().toStdString(), folder)) {
    case PathTrust::Trusted:
        return QString();
    case PathTrust::Unreadable:
        return ClientFileCheck::tr("%1 cannot be checked.").arg(shown);
    case PathTrust::WrongKind:
        return ClientFileCheck::tr("%1 is a link or not of the expected kind.").arg(shown);
    case PathTrust::OwnedByAnother:
        return ClientFileCheck::tr("%1 belongs to another user.").arg(shown);
    case PathTrust::WritableByOthers:
        return ClientFileCheck::tr("other users can change %1.").arg(shown);
    }
    return QString();
}

} // namespace

QString ClientFileCheck::Refusal(const QString &clientPath, const QString &dataDir)
{
    const QString file = QFileInfo(clientPath).absoluteFilePath();
    // cleanPath drops a trailing slash, so that `folder == top` in the loop can match.
    const QString top = QDir::cleanPath(QFileInfo(dataDir).absoluteFilePath());
    QString reason = Reason(file, false);
    // The client's folder and each one above it, the data folder last.
    for (QString folder = QFileInfo(file).absolutePath(); reason.isEmpty();) {
        reason = Reason(folder, true);
        const QString parent = QFileInfo(folder).absolutePath();
        // With data folder /d and file /d/a/c, the loop checks /d/a, then /d, and ends. The added
        // slash keeps /d2 from counting as inside /d.
        if (folder == top || !folder.startsWith(top + QLatin1Char('/')) || parent == folder)
            break;
        folder = parent;
    }
    if (reason.isEmpty())
        return QString();
    ZINFO() << "client not started:" << file << reason;
    // One arg() call takes both values, so a "%2" inside the path is not filled in as a
    // placeholder.
    return tr("The program file %1 is not started: %2").arg(QDir::toNativeSeparators(file), reason);
}
