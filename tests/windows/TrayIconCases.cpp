// The notification-area walk. Without a shell there is no task bar, so the walk must end at
// once; the same walk is then led through task bar windows of the test's own, built with the
// class names and the nesting of the shell's, with toolbars whose buttons the test chooses.
#include "CaseRunner.h"
#include "LayerCases.h"

#include "usbclient/TrayIconHider.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const wchar_t kWord[] = L"VirtualHere";
constexpr int kFirstCommand = 100;

// Top-level and child windows of the given classes, made for one case and destroyed after it.
class StandInWindows
{
public:
    ~StandInWindows()
    {
        for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it)
            DestroyWindow(*it);
    }

    HWND Window(const wchar_t *className, HWND parent = nullptr)
    {
        Register(className);
        HWND window = CreateWindowExW(0, className, nullptr, parent ? WS_CHILD : WS_POPUP,
                                      0, 0, 10, 10, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        WCHECK(window != nullptr);
        if (!parent)
            topLevel.push_back(window);
        return window;
    }

    // A toolbar under `parent` whose buttons carry these texts, with commands from kFirstCommand on.
    HWND Toolbar(HWND parent, const std::vector<std::wstring> &texts)
    {
        HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD | CCS_NORESIZE,
                                       0, 0, 10, 10, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        WCHECK(toolbar != nullptr);
        SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            TBBUTTON button {};
            button.iBitmap = I_IMAGENONE;
            button.idCommand = kFirstCommand + static_cast<int>(i);
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = BTNS_BUTTON;
            button.iString = reinterpret_cast<INT_PTR>(texts[i].c_str());
            WCHECK(SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button)) != 0);
        }
        return toolbar;
    }

    // The task bar's notification toolbar: Shell_TrayWnd > TrayNotifyWnd > SysPager > toolbar.
    HWND TrayToolbar(const std::vector<std::wstring> &texts)
    {
        HWND tray = Window(L"Shell_TrayWnd");
        HWND notify = Window(L"TrayNotifyWnd", tray);
        HWND pager = Window(L"SysPager", notify);
        return Toolbar(pager, texts);
    }

    HWND OverflowToolbar(const std::vector<std::wstring> &texts)
    {
        return Toolbar(Window(L"NotifyIconOverflowWindow"), texts);
    }

private:
    static void Register(const wchar_t *className)
    {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassW(&windowClass); // fails harmlessly when already registered
    }

    std::vector<HWND> topLevel;
};

bool Hidden(HWND toolbar, std::size_t index)
{
    return SendMessageW(toolbar, TB_ISBUTTONHIDDEN, static_cast<WPARAM>(kFirstCommand + index), 0) != 0;
}

// The stand-in windows would be found in place of a real shell's; with a shell, these cases
// cannot run.
void RequireNoShell()
{
    if (FindWindowW(L"Shell_TrayWnd", nullptr) || FindWindowW(L"NotifyIconOverflowWindow", nullptr))
        CaseRunner::Skip("a shell's notification area is present");
}

void NoShellNothingHappens()
{
    RequireNoShell();
    // An overflow toolbar with the client's button, but no task bar: the walk ends at the
    // missing task bar and never reaches the overflow area.
    StandInWindows windows;
    HWND overflow = windows.OverflowToolbar({L"VirtualHere USB Client"});
    const ULONGLONG start = GetTickCount64();
    HideTrayIcons(kWord);
    WCHECK(GetTickCount64() - start < 2000);
    WCHECK(!Hidden(overflow, 0));
}

void TrayButtonsHiddenOverflowUntouched()
{
    RequireNoShell();
    StandInWindows windows;
    HWND tray = windows.TrayToolbar({L"VirtualHere USB Client", L"Volume", L"virtualhere (small letters)",
                                     L"Another VirtualHere icon"});
    HWND overflow = windows.OverflowToolbar({L"VirtualHere in the overflow area"});
    HideTrayIcons(kWord);
    WCHECK(Hidden(tray, 0));
    WCHECK(!Hidden(tray, 1));
    WCHECK(!Hidden(tray, 2));
    WCHECK(Hidden(tray, 3));
    WCHECK(!Hidden(overflow, 0));
}

void OverflowSearchedWhenTrayHasNone()
{
    RequireNoShell();
    StandInWindows windows;
    HWND tray = windows.TrayToolbar({L"Volume", L"Network"});
    HWND overflow = windows.OverflowToolbar({L"Clock", L"VirtualHere USB Client"});
    HideTrayIcons(kWord);
    WCHECK(!Hidden(tray, 0));
    WCHECK(!Hidden(tray, 1));
    WCHECK(!Hidden(overflow, 0));
    WCHECK(Hidden(overflow, 1));
}

void OnlyTheFirst260CharactersCount()
{
    RequireNoShell();
    StandInWindows windows;
    const std::wstring endsAt260 = std::wstring(260 - 11, L'x') + kWord;
    const std::wstring endsAt261 = std::wstring(261 - 11, L'x') + kWord;
    HWND tray = windows.TrayToolbar({endsAt260, endsAt261});
    HideTrayIcons(kWord);
    WCHECK(Hidden(tray, 0));
    WCHECK(!Hidden(tray, 1));
}

} // namespace

void AddTrayIconCases(CaseRunner &runner)
{
    INITCOMMONCONTROLSEX controls {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    runner.Add("notification area: no shell, nothing is found and nothing hidden", NoShellNothingHappens);
    runner.Add("notification area: every matching task bar button hidden, case-sensitive, overflow not searched",
               TrayButtonsHiddenOverflowUntouched);
    runner.Add("notification area: nothing in the task bar, the overflow area is searched",
               OverflowSearchedWhenTrayHasNone);
    runner.Add("notification area: only a text's first 260 characters are tested", OnlyTheFirst260CharactersCount);
}
