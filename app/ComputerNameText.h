#pragma once
// The top line's "Computer Name: <host>": a translation that already ends in a blank
// (the Chinese one does) keeps it; otherwise one is put between label and name.

#include <QString>

QString ComputerNameText(const QString &label, const QString &hostName);
