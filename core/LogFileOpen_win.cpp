#include "core/LogFileOpen.h"

#include "core/WidePath_win.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace {

LogFileRefusal Judge(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info {};
    if (!GetFileInformationByHandle(file, &info))
        return LogFileRefusal::CannotOpen;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || info.nNumberOfLinks != 1)
        return LogFileRefusal::Link;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || GetFileType(file) != FILE_TYPE_DISK)
        return LogFileRefusal::NotAPlainFile;
    return LogFileRefusal::None;
}

} // namespace

OpenedLogFile OpenLogFileForAppend(const std::string &utf8Path)
{
    const std::wstring path = WideFromUtf8(utf8Path);
    if (path.empty())
        return {-1, LogFileRefusal::CannotOpen};
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of what it points to, so it
    // is seen and refused. The per-user local application data folder is private through
    // its access list, as the settings file relies on too; the owner is not read again.
    // Deleting is shared so that the log can be rotated while a viewer has it open.
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {-1, LogFileRefusal::CannotOpen};
    const LogFileRefusal refusal = Judge(file);
    if (refusal != LogFileRefusal::None) {
        CloseHandle(file);
        return {-1, refusal};
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_APPEND | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        return {-1, LogFileRefusal::CannotOpen};
    }
    return {fd, LogFileRefusal::None};
}
