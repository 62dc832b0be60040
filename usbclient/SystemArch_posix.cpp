#include "usbclient/SystemArch.h"

#include "usbclient/ClientBootstrap.h"

#include <QSysInfo>

bool Is64BitSystem()
{
    return Is64BitCpuArchitecture(QSysInfo::currentCpuArchitecture());
}
