#include "win32/controls.h"

#include <commctrl.h>

namespace quelvara::win32 {

std::optional<LRESULT> forwardToParent(HWND container, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return SendMessageW(GetParent(container), message, w, l);
    default:
        return std::nullopt;
    }
}

namespace {

LRESULT CALLBACK hooked(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data) {
    auto* hook = reinterpret_cast<Hook*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &hooked, 0);
        delete hook;
        return DefSubclassProc(window, message, w, l);
    }
    if (auto answer = (*hook)(window, message, w, l))
        return *answer;
    return DefSubclassProc(window, message, w, l);
}

} // namespace

void hook(HWND control, Hook hook) {
    SetWindowSubclass(control, &hooked, 0, reinterpret_cast<DWORD_PTR>(new Hook(std::move(hook))));
}

bool pointerReallyMoved() {
    static DWORD last = 0xFFFFFFFF;
    const DWORD now = GetMessagePos();
    if (now == last)
        return false;
    last = now;
    return true;
}

} // namespace quelvara::win32
