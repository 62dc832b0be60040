#pragma once
// How a server is named to the user: "PS-Lab (192.168.1.7)", or its address alone when
// it has no name of its own.

#include <QString>

QString ServerLabel(const QString &name, const QString &ip);
