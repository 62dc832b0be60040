#include "usbclient/TrayIconHider.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// A TBBUTTON in the shell's process: 20 bytes in the 32-bit layout, 32 in the 64-bit one;
// the command identifier is the int at offset 4 in both.
constexpr SIZE_T kRemoteButtonBytes = 32;
constexpr SIZE_T kButtonBytesRead = 20;
constexpr SIZE_T kCommandOffset = 4;
// Button text read back, terminator included.
constexpr SIZE_T kTextChars = 261;

// Reads the text of the button with `command`; empty when it cannot be read.
void ReadButtonText(HWND toolbar, HANDLE process, int command, wchar_t (&text)[kTextChars])
{
    std::memset(text, 0, sizeof text);
    const LRESULT length = SendMessageW(toolbar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), 0);
    if (length < 0)
        return;
    const SIZE_T remoteBytes = (static_cast<SIZE_T>(length) + 1) * sizeof(wchar_t);
    void *remoteText = VirtualAllocEx(process, nullptr, remoteBytes, MEM_COMMIT, PAGE_READWRITE);
    if (!remoteText)
        return;
    SendMessageW(toolbar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(remoteText));
    ReadProcessMemory(process, remoteText, text, std::min<SIZE_T>(sizeof text, remoteBytes), nullptr);
    VirtualFreeEx(process, remoteText, 0, MEM_RELEASE);
    // A longer text fills the buffer: only its first kTextChars - 1 characters count.
    text[kTextChars - 1] = L'\0';
}

// Hides the matching buttons of one toolbar; true when at least one was hidden.
bool HideInToolbar(HWND toolbar, const std::wstring &word)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(toolbar, &processId);
    const LRESULT count = SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0);

    // The toolbar copies its records into memory of its own process, the shell's.
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return false;
    void *remoteButton = VirtualAllocEx(process, nullptr, kRemoteButtonBytes, MEM_COMMIT, PAGE_READWRITE);
    if (!remoteButton) {
        CloseHandle(process);
        return false;
    }

    bool hidden = false;
    for (LRESULT index = 0; index < count; ++index) {
        SendMessageW(toolbar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remoteButton));
        unsigned char record[kButtonBytesRead] = {};
        ReadProcessMemory(process, remoteButton, record, sizeof record, nullptr);
        int command = 0;
        std::memcpy(&command, record + kCommandOffset, sizeof command);

        wchar_t text[kTextChars];
        ReadButtonText(toolbar, process, command, text);
        if (std::wcsstr(text, word.c_str())) {
            SendMessageW(toolbar, TB_HIDEBUTTON, static_cast<WPARAM>(command), MAKELPARAM(TRUE, 0));
            hidden = true;
        }
    }

    VirtualFreeEx(process, remoteButton, 0, MEM_RELEASE);
    CloseHandle(process);
    return hidden;
}

} // namespace

void HideTrayIcons(const std::wstring &text)
{
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    HWND notify = tray ? FindWindowExW(tray, nullptr, L"TrayNotifyWnd", nullptr) : nullptr;
    HWND pager = notify ? FindWindowExW(notify, nullptr, L"SysPager", nullptr) : nullptr;
    HWND toolbar = pager ? FindWindowExW(pager, nullptr, L"ToolbarWindow32", nullptr) : nullptr;
    if (!toolbar)
        return;
    if (HideInToolbar(toolbar, text))
        return;

    HWND overflow = FindWindowW(L"NotifyIconOverflowWindow", nullptr);
    HWND overflowToolbar = overflow ? FindWindowExW(overflow, nullptr, L"ToolbarWindow32", nullptr) : nullptr;
    if (overflowToolbar)
        HideInToolbar(overflowToolbar, text);
}
