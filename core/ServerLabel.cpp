#include "core/ServerLabel.h"

QString ServerLabel(const QString &name, const QString &ip)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == ip)
        return ip;
    return QStringLiteral("%1 (%2)").arg(trimmed, ip);
}
