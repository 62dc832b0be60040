#include "usbclient/SystemArch.h"

#include <windows.h>

bool Is64BitSystem()
{
    // Looked up at run time: older systems lack the call, and then count as 32-bit.
    using NativeSystemInfoCall = void(WINAPI *)(LPSYSTEM_INFO);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel)
        return false;
    const auto call = reinterpret_cast<NativeSystemInfoCall>(
        reinterpret_cast<void *>(GetProcAddress(kernel, "GetNativeSystemInfo")));
    if (!call)
        return false;
    SYSTEM_INFO info {};
    call(&info);
    return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64   // 9
        || info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;   // 6
}
