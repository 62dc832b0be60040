// The check that a client file and its folders are the user's own and closed to others.
#include "CaseRunner.h"
#include "LayerCases.h"

#include "usbclient/PathTrust.h"

#include <windows.h>

#include <aclapi.h>

#include <string>

namespace {

// A folder of its own below the temporary folder, as UTF-8.
std::string MakeFolder(const char *name)
{
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp, length) + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::string MakeFile(const std::string &path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return path;
}

// Lets everyone change `path`, as a folder another user can write to would.
bool GrantEveryoneWrite(const std::string &path)
{
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
        return false;
    EXPLICIT_ACCESSA access {};
    access.grfAccessPermissions = GENERIC_WRITE;
    access.grfAccessMode = GRANT_ACCESS;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.ptstrName = static_cast<LPSTR>(everyone);
    PACL list = nullptr;
    bool done = SetEntriesInAclA(1, &access, nullptr, &list) == ERROR_SUCCESS
        && SetNamedSecurityInfoA(const_cast<char *>(path.c_str()), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                 nullptr, list, nullptr) == ERROR_SUCCESS;
    LocalFree(list);
    FreeSid(everyone);
    return done;
}

} // namespace

void AddPathTrustCases(CaseRunner &runner)
{
    runner.Add("client check: a file this user just made in a folder of its own may run", [] {
        const std::string folder = MakeFolder("zarn-trust-own");
        const std::string file = MakeFile(folder + "\\vhui64.exe");
        WCHECK(CheckPathTrust(folder, true) == PathTrust::Trusted);
        WCHECK(CheckPathTrust(file, false) == PathTrust::Trusted);
    });
    runner.Add("client check: a missing file cannot be checked", [] {
        const std::string folder = MakeFolder("zarn-trust-missing");
        WCHECK(CheckPathTrust(folder + "\\absent.exe", false) == PathTrust::Unreadable);
    });
    runner.Add("client check: a folder where the file belongs, or a file where a folder belongs", [] {
        const std::string folder = MakeFolder("zarn-trust-kind");
        const std::string file = MakeFile(folder + "\\vhui64.exe");
        WCHECK(CheckPathTrust(folder, false) == PathTrust::WrongKind);
        WCHECK(CheckPathTrust(file, true) == PathTrust::WrongKind);
    });
    runner.Add("client check: a file everyone may change is refused", [] {
        const std::string folder = MakeFolder("zarn-trust-open");
        const std::string file = MakeFile(folder + "\\vhui64.exe");
        if (!GrantEveryoneWrite(file))
            CaseRunner::Skip("the access list cannot be set here");
        WCHECK(CheckPathTrust(file, false) == PathTrust::WritableByOthers);
    });
}
