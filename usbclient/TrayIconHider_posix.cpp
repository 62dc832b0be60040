#include "usbclient/TrayIconHider.h"

#include "core/ZarnLog.h"

void HideTrayIcons(const std::wstring &text)
{
    // Our own client shows no icon here, and other programs' icons cannot be reached.
    ZINFO() << "no notification icon to hide:" << QString::fromStdWString(text);
}
