#include "win32/density.h"

#include "win32/scoped.h"
#include "win32/systemlibrary.h"

namespace quelvara::win32 {

namespace {

// The system's one density for every screen: told by the window system where it can (Windows
// 10 from 1607 on), which is quicker than asking a drawing context for it.
int systemDensity() {
    using Query = UINT(WINAPI*)();
    static const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForSystem")));
    if (query != nullptr)
        if (const UINT dpi = query(); dpi > 0)
            return static_cast<int>(dpi);
    const WindowDC dc(nullptr);
    return GetDeviceCaps(dc.get(), LOGPIXELSY);
}

// The density of one monitor where the system knows one for each but windows do not yet tell
// their own (Windows 8.1), looked up by name so that the program still starts on Windows 7;
// zero where it is not known.
int monitorDensity(HMONITOR monitor) {
    using Query = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto query = [] {
        const HMODULE library = systemLibrary(L"shcore.dll");
        return library ? reinterpret_cast<Query>(
                             reinterpret_cast<void*>(GetProcAddress(library, "GetDpiForMonitor")))
                       : nullptr;
    }();
    UINT x = 0;
    UINT y = 0;
    constexpr int effective = 0; // MDT_EFFECTIVE_DPI: the density the player has chosen
    if (query == nullptr || monitor == nullptr || FAILED(query(monitor, effective, &x, &y)))
        return 0;
    return static_cast<int>(y);
}

} // namespace

Screen screenOf(const RECT* area) {
    const HMONITOR monitor = area ? MonitorFromRect(area, MONITOR_DEFAULTTOPRIMARY)
                                  : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    Screen screen;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info))
        screen.work = info.rcWork;
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen.work, 0);
    screen.dpi = systemDensity();
    return screen;
}

int densityOf(HWND window) {
    // A window that knows the density of its screen (Windows 10 from 1607 on) tells it without
    // the library that knows the monitors' (shcore), which under Wine alone takes a millisecond
    // to load. Looked up by name, as that library is.
    using Query = UINT(WINAPI*)(HWND);
    static const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (query != nullptr)
        if (const UINT dpi = query(window); dpi > 0)
            return static_cast<int>(dpi);
    if (const int dpi = monitorDensity(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
        dpi > 0)
        return dpi;
    return systemDensity();
}

} // namespace quelvara::win32
