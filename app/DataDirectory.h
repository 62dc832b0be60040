#pragma once

#include <QString>

// The per-user data folder, taken once at start-up (tests point it elsewhere).
const QString &DataDirectory();
void SetDataDirectory(const QString &path);
