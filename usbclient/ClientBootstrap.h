#pragma once
// The steps that put the USB client on disk before it is started: which build to take,
// where it comes from, and extracting it once.

#include "usbclient/SystemArch.h"

#include <QString>

class QProcess;

// A processor name as QSysInfo reports it ("x86_64", "arm64", "i386"...).
bool Is64BitCpuArchitecture(const QString &architecture);

// "vhui64.exe" or "vhui32.exe".
QString ClientFileName(bool is64Bit);
// ":/ZarnVirtualUSB/Image/vhui64.exe" or ":/ZarnVirtualUSB/Image/vhui32.exe".
QString ClientResourcePath(bool is64Bit);

// True when `path` is a directory afterwards; creates at most this one level. A folder made
// here is for its owner only: nobody else may put a program into the client's folders.
bool MakeDirectoryLevel(const QString &path);
// The same, making missing folders above `path` too (those with the usual permissions).
bool MakeDirectoryPath(const QString &path);

// Copies the client resource to `clientPath` unless a file is already there (which is
// never replaced), then lets the owner read, write and run the copy. True when a file
// is at `clientPath` afterwards.
bool ExtractClient(const QString &resourcePath, const QString &clientPath);

// Starts the client at `clientPath` with "-g". Its standard input stays a pipe of `process`
// (the client ends when it closes); its output is never kept here: standard output is
// discarded and its log (standard error) goes straight to the program's own.
void StartClient(QProcess &process, const QString &clientPath);
