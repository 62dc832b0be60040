#include "app/login/LoginStart.h"

#include "core/WidePath_win.h"

#include <windows.h>

namespace LoginStart {
namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kValueName[] = L"ZarnVirtualUSB";

} // namespace

bool IsOn()
{
    DWORD size = 0;
    return RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_REG_SZ, nullptr, nullptr, &size) == ERROR_SUCCESS;
}

bool Set(bool bOn, const std::string &strProgramPath)
{
    if (!bOn) {
        const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    const std::wstring program = WideFromUtf8(strProgramPath);
    if (program.empty())
        return false;
    const std::wstring command = L"\"" + program + L"\" --background";
    const DWORD bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    return RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName, REG_SZ, command.c_str(), bytes) == ERROR_SUCCESS;
}

} // namespace LoginStart
