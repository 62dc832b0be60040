#include "app/InstanceKey.h"

#include <windows.h>
#include <sddl.h>

namespace {

// The current user's security identifier as text ("S-1-5-21-..."), or empty.
std::string UserSid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return std::string();
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    std::string sid;
    LPSTR text = nullptr;
    if (size && GetTokenInformation(token, TokenUser, &buffer[0], size, &size)
        && ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER *>(&buffer[0])->User.Sid, &text)) {
        sid = text;
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

} // namespace

std::string UserInstanceKey(const std::string &name, const std::string &)
{
    return name + "-" + UserSid();
}

bool SegmentOfAnotherUser(const std::string &)
{
    // A mapping of the session's namespace carries its maker's access rules: another
    // user's cannot be opened, and is not found as ours.
    return false;
}
