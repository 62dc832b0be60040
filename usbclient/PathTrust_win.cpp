#include "usbclient/PathTrust.h"

#include "core/UserSid_win.h"
#include "core/WidePath_win.h"

#include <windows.h>

#include <aclapi.h>

#include <memory>
#include <vector>

namespace {

constexpr ACCESS_MASK kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES
    | FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

struct LocalFreeDeleter
{
    void operator()(void *memory) const { LocalFree(memory); }
};

} // namespace

PathTrust CheckPathTrust(const std::string &utf8Path, bool folder)
{
    const std::wstring path = WideFromUtf8(utf8Path);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES)
        return PathTrust::Unreadable;
    // A reparse point (link or junction) is judged as a wrong kind, never followed.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder)
        return PathTrust::WrongKind;

    PSID owner = nullptr;
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &access, nullptr, &descriptor) != ERROR_SUCCESS)
        return PathTrust::Unreadable;
    const std::unique_ptr<void, LocalFreeDeleter> keep(descriptor);
    std::vector<BYTE> userBuffer;
    PSID user = CurrentUserSid(userBuffer);
    if (!user || !owner)
        return PathTrust::Unreadable;
    if (!IsTrustedForUser(owner, user))
        return PathTrust::OwnedByAnother;
    // No access list at all lets everyone change it.
    if (!access)
        return PathTrust::WritableByOthers;
    for (DWORD index = 0; index < access->AceCount; ++index) {
        void *entry = nullptr;
        if (!GetAce(access, index, &entry))
            return PathTrust::Unreadable;
        const auto *header = static_cast<ACE_HEADER *>(entry);
        // Entries only handed down to new children do not apply to this one.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0)
            continue;
        const auto *allowed = static_cast<ACCESS_ALLOWED_ACE *>(entry);
        PSID sid = const_cast<DWORD *>(&allowed->SidStart);
        if ((allowed->Mask & kChangeRights) != 0 && !IsTrustedForUser(sid, user))
            return PathTrust::WritableByOthers;
    }
    return PathTrust::Trusted;
}
