#pragma once
// Where a search goes: the broadcast address of the interface entry that
// carries the current local address.

#include <QHostAddress>
#include <QString>
#include <QVector>

struct InterfaceAddressEntry
{
    QHostAddress address;   // the entry's own address
    QHostAddress broadcast; // null when the entry has none
};

// One target per entry whose own address is IPv4, not 127.0.0.1, has a
// broadcast address and reads as strLocalIp. Interface flags are not consulted.
QVector<QHostAddress> BroadcastTargets(const QVector<InterfaceAddressEntry> &entries,
                                       const QString &strLocalIp);

// The address entries of all interfaces of this computer.
QVector<InterfaceAddressEntry> SystemInterfaceEntries();
