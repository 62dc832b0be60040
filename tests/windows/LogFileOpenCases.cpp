// Opening the log file: appends to the user's own file, never through a second name.
#include "CaseRunner.h"
#include "LayerCases.h"

#include "core/LogFileOpen.h"

#include <windows.h>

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
    runner.Add("log file: a folder in its place is refused", [] {
        const std::string path = Folder("zarn-log-folder") + "\\ZarnVirtualUSB.log";
        CreateDirectoryA(path.c_str(), nullptr);
        const OpenedLogFile opened = OpenLogFileForAppend(path);
        WCHECK(opened.fd < 0);
    });
}
