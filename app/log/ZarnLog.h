#pragma once
// The program's two log line forms, both on the default category:
//   trace lines (debug):  "<Class::function>,<line> <values...>"
//   event lines (info):   "<source file>-<Class::function>-<line> <message>"
// Use ZTRACE() << values; and ZINFO() << message;  Never pass a password.

#include <QDebug>
#include <QLoggingCategory>
#include <QString>

namespace zarnlog {

const QLoggingCategory &defaultCategory();

// "void ZarnVirtualUSB::SendUdp(int, DeviceInfo)" -> "ZarnVirtualUSB::SendUdp"
QString functionName(const char *prettyFunction);

// ".../app/ZarnVirtualUSB.cpp" -> "ZarnVirtualUSB"
QString fileBaseName(const char *file);

// "%1-%2-%3": source file name, qualified function name, source line.
QString eventPrefix(const char *file, const char *prettyFunction, int line);

// "<Class::function>,<line>"
QString tracePrefix(const char *prettyFunction, int line);

} // namespace zarnlog

#define ZTRACE() \
    qCDebug(zarnlog::defaultCategory).noquote() << zarnlog::tracePrefix(Q_FUNC_INFO, __LINE__)

#define ZINFO() \
    qCInfo(zarnlog::defaultCategory).noquote() << zarnlog::eventPrefix(__FILE__, Q_FUNC_INFO, __LINE__)

// Debug lines around taking a lock, in the exact form the log readers search for.
#define ZLOCK_BEFORE() ZTRACE() << "rd lock mutex--------------------------------------------------"
#define ZLOCK_AFTER() ZTRACE() << "in lock mutex--------------------------------------------------"
