#pragma once
// What the Add Device dialog accepts as a server address.

#include <QString>

// strTyped without surrounding blanks when that is a dotted IPv4 address in the
// form QHostAddress prints (four decimal parts 0-255, no leading zeros);
// otherwise an empty text. Host names, prefixes ("/24") and short forms
// ("10.0.0") are refused: the address names the settings group and the
// datagram target, so it must be exact.
QString CanonicalIpv4(const QString &strTyped);
