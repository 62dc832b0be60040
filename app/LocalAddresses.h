#pragma once

#include <QHostAddress>
#include <QList>
#include <QStringList>

// The address box entries: every IPv4 address in the order given, except 127.0.0.1,
// 0.0.0.0, addresses without an IPv4 form and link-local ones ("169.254" in the text).
// The last entry becomes the current local address.
QStringList UsableLocalAddresses(const QList<QHostAddress> &addresses);
