#include "protocol/BroadcastTargets.h"

#include <QNetworkInterface>

QVector<QHostAddress> BroadcastTargets(const QVector<InterfaceAddressEntry> &entries,
                                       const QString &strLocalIp)
{
    static const QHostAddress loopback(QHostAddress::LocalHost);
    QVector<QHostAddress> targets;
    for (const InterfaceAddressEntry &entry : entries) {
        if (entry.broadcast.isNull() || entry.address == loopback
            || entry.address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        if (entry.address.toString() == strLocalIp)
            targets.append(entry.broadcast);
    }
    return targets;
}

QVector<InterfaceAddressEntry> SystemInterfaceEntries()
{
    QVector<InterfaceAddressEntry> entries;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &netInterface : interfaces) {
        const QList<QNetworkAddressEntry> addressEntries = netInterface.addressEntries();
        for (const QNetworkAddressEntry &addressEntry : addressEntries)
            entries.append({addressEntry.ip(), addressEntry.broadcast()});
    }
    return entries;
}
