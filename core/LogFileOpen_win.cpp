#include "core/LogFileOpen.h"

#include "core/UserSid_win.h"
#include "core/WidePath_win.h"

#include <windows.h>

#include <aclapi.h>
#include <fcntl.h>
#include <io.h>

#include <vector>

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
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return LogFileRefusal::CannotOpen;
    std::vector<BYTE> userBuffer;
    const PSID user = CurrentUserSid(userBuffer);
    const bool trusted = owner && user && IsTrustedForUser(owner, user);
    LocalFree(descriptor);
    return trusted ? LogFileRefusal::None : LogFileRefusal::OwnedByAnother;
}

} // namespace

OpenedLogFile OpenLogFileForAppend(const std::string &utf8Path)
{
    const std::wstring path = WideFromUtf8(utf8Path);
    if (path.empty())
        return {-1, LogFileRefusal::CannotOpen};
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of what it points to, so it
    // is seen and refused; READ_CONTROL reads the owner of what was opened. Deleting is
    // shared so that the log can be rotated while a viewer has it open.
    const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE | READ_CONTROL,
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
