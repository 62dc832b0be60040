// Opening the log file: appends to the user's own file, never through a second name.
#include "CaseRunner.h"
#include "LayerCases.h"

#include "core/LogFileOpen.h"

#include <windows.h>

#include <aclapi.h>
#include <io.h>

#include <string>

namespace {

std::string Folder(const char *name)
{
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp, length) + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::string Read(const std::string &path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    char buffer[256];
    DWORD got = 0;
    ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(file);
    return std::string(buffer, got);
}

bool Append(const OpenedLogFile &opened, const std::string &text)
{
    const bool written = opened.fd >= 0 && _write(opened.fd, text.data(), static_cast<unsigned>(text.size())) == int(text.size());
    if (opened.fd >= 0)
        _close(opened.fd);
    return written;
}

// Gives `path` to Everyone, as a file another account made would be; false when that
// cannot be done here.
bool GiveToEveryone(const std::string &path)
{
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
        return false;
    bool given = SetNamedSecurityInfoA(const_cast<char *>(path.c_str()), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                       everyone, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    // Some file systems keep no owner: what is read back must be the new one.
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    given = given
        && GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                 nullptr, &descriptor) == ERROR_SUCCESS
        && owner && EqualSid(owner, everyone);
    LocalFree(descriptor);
    FreeSid(everyone);
    return given;
}

} // namespace

void AddLogFileOpenCases(CaseRunner &runner)
{
    runner.Add("log file: made when missing, and appended to after what it holds", [] {
        const std::string path = Folder("zarn-log-own") + "\\ZarnVirtualUSB.log";
        DeleteFileA(path.c_str());
        WCHECK(Append(OpenLogFileForAppend(path), "one\n"));
        WCHECK(Append(OpenLogFileForAppend(path), "two\n"));
        WCHECK(Read(path) == "one\ntwo\n");
    });
    runner.Add("log file: a second name of another file is refused, the file untouched", [] {
        const std::string folder = Folder("zarn-log-hardlink");
        const std::string target = folder + "\\profile.txt";
        const std::string path = folder + "\\ZarnVirtualUSB.log";
        DeleteFileA(path.c_str());
        DeleteFileA(target.c_str());
        const OpenedLogFile made = OpenLogFileForAppend(target);
        WCHECK(Append(made, "keep"));
        if (!CreateHardLinkA(path.c_str(), target.c_str(), nullptr))
            CaseRunner::Skip("no hard links here");
        const OpenedLogFile opened = OpenLogFileForAppend(path);
        WCHECK(opened.fd < 0);
        WCHECK(opened.refusal == LogFileRefusal::Link);
        WCHECK(Read(target) == "keep");
    });
    runner.Add("log file: a file another account owns is refused, the file untouched", [] {
        const std::string path = Folder("zarn-log-owner") + "\\ZarnVirtualUSB.log";
        DeleteFileA(path.c_str());
        WCHECK(Append(OpenLogFileForAppend(path), "theirs"));
        if (!GiveToEveryone(path))
            CaseRunner::Skip("the owner cannot be set here");
        const OpenedLogFile opened = OpenLogFileForAppend(path);
        WCHECK(opened.fd < 0);
        WCHECK(opened.refusal == LogFileRefusal::OwnedByAnother);
        WCHECK(Read(path) == "theirs");
    });
    runner.Add("log file: a folder in its place is refused", [] {
        const std::string path = Folder("zarn-log-folder") + "\\ZarnVirtualUSB.log";
        CreateDirectoryA(path.c_str(), nullptr);
        const OpenedLogFile opened = OpenLogFileForAppend(path);
        WCHECK(opened.fd < 0);
    });
}
