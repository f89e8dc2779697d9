#include "win32/controls.h"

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

// The control's own procedure, and the hook that sees each message first.
struct Hooked {
    WNDPROC original;
    Hook hook;
};

constexpr wchar_t hookProperty[] = L"QuelvaraHook";

LRESULT CALLBACK hooked(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* h = static_cast<Hooked*>(GetPropW(window, hookProperty));
    const WNDPROC original = h->original;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(window, hookProperty);
        delete h;
    } else if (auto answer = h->hook(window, message, w, l)) {
        return *answer;
    }
    return CallWindowProcW(original, window, message, w, l);
}

} // namespace

void hook(HWND control, Hook hook) {
    auto* h = new Hooked{nullptr, std::move(hook)};
    SetPropW(control, hookProperty, h);
    h->original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&hooked)));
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
