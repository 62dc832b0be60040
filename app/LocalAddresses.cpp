/*
 * Turns host addresses into texts in one pass, keeping order and duplicates.
 */
#include "app/LocalAddresses.h"

QStringList UsableLocalAddresses(const QList<QHostAddress> &addresses)
{
    QStringList out;
    for (const QHostAddress &address : addresses) {
        // The protocol decides, so an IPv6 address that maps an IPv4 one is skipped too.
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        if (address == QHostAddress(QHostAddress::LocalHost) || address == QHostAddress(QHostAddress::AnyIPv4))
            continue;
        const QString text = address.toString();
        if (text.contains(QLatin1String("169.254")))
            continue;
        out.append(text);
    }
    return out;
}
