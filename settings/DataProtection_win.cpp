// Windows data protection in the current user's scope. The protected blob
// carries everything, so nothing is kept outside the settings file.
#include "settings/DataProtection.h"

#include <windows.h>
#include <wincrypt.h>

namespace DataProtection {

// Data protection answers at once and never prompts: there is nothing to stop.
struct CallStop::Calls
{
};

CallStop::CallStop() : calls(new Calls) {}

CallStop::~CallStop() = default;

void CallStop::Stop() {}

namespace {

Outcome Run(const std::string &strInput, bool bProtect)
{
    DATA_BLOB in;
    in.pbData = reinterpret_cast<BYTE *>(const_cast<char *>(strInput.data()));
    in.cbData = static_cast<DWORD>(strInput.size());
    DATA_BLOB out = {0, nullptr};
    // UI_FORBIDDEN: never show a prompt from inside the settings code.
    const BOOL ok = bProtect
        ? CryptProtectData(&in, L"ZarnVirtualUSB", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)
        : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
    Outcome result;
    if (!ok)
        return result;
    result.status = Status::Ok;
    result.bytes.assign(reinterpret_cast<const char *>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}

} // namespace

Outcome Protect(const std::string &strPlain, const std::string &)
{
    return Run(strPlain, true);
}

std::vector<Outcome> UnprotectAll(const std::vector<std::string> &tokens, bool, CallStop *)
{
    std::vector<Outcome> results;
    results.reserve(tokens.size());
    for (const std::string &token : tokens)
        results.push_back(Run(token, false));
    return results;
}

Status Forget(const std::string &)
{
    return Status::Ok;
}

} // namespace DataProtection
