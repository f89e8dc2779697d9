#include "win32/density.h"

#include "win32/scoped.h"
#include "win32/systemlibrary.h"

namespace quelvara::win32 {

namespace {

// The density of one monitor where the system knows one for each (Windows 8.1 on), looked up
// by name so that the program still starts on Windows 7; zero where it is not known.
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
    screen.dpi = monitorDensity(monitor);
    if (screen.dpi <= 0) {
        // The system's one density for every screen.
        const WindowDC dc(nullptr);
        screen.dpi = GetDeviceCaps(dc.get(), LOGPIXELSY);
    }
    return screen;
}

} // namespace quelvara::win32
