#pragma once
// Which arguments make the program a command for the running window. Qt's own options
// (-style Fusion, -platform offscreen, -session ID, which a desktop's session restore
// passes, and the rest) belong to the window's application object, and --background to the
// window itself, so they never do.

#include <QStringList>

// `arguments` as the process got them, the program first. Returns the program followed by
// every argument that is not one of Qt's options or its value, nor --background: a command
// when that is more than the program alone, the window otherwise.
QStringList CommandArguments(const QStringList &arguments);

// --background: the window starts hidden (in the notification area, where the desktop has
// one), as a start at login does.
bool StartsInBackground(const QStringList &arguments);
