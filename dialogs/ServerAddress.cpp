#include "dialogs/ServerAddress.h"

#include <QHostAddress>

QString CanonicalIpv4(const QString &strTyped)
{
    const QString trimmed = strTyped.trimmed();
    QHostAddress address;
    if (!address.setAddress(trimmed) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return QString();
    // QHostAddress also takes "10.1" or "010.0.0.1"; only its own printed form is exact.
    return address.toString() == trimmed ? trimmed : QString();
}
