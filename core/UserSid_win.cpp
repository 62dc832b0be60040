#include "core/UserSid_win.h"

PSID CurrentUserSid(std::vector<BYTE> &buffer)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    buffer.resize(size);
    const bool ok = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    return ok ? reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid : nullptr;
}

bool IsTrustedForUser(PSID sid, PSID user)
{
    return EqualSid(sid, user) || IsWellKnownSid(sid, WinLocalSystemSid) != FALSE
        || IsWellKnownSid(sid, WinBuiltinAdministratorsSid) != FALSE;
}
