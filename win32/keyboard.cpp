#include "win32/keyboard.h"

#include <cstddef>

namespace quelvara::win32 {

Keyboard::Keyboard(HWND window, std::vector<HWND> order, std::function<bool(HWND)> press)
    : window_(window), order_(std::move(order)), press_(std::move(press)) {}

bool Keyboard::translate(MSG& message) {
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
        return false;
    if (message.message == WM_KEYDOWN) {
        // From the first key on, the focus mark shows, as the system's dialogs do.
        SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        const LRESULT wants = SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam,
                                           reinterpret_cast<LPARAM>(&message));
        if (message.wParam == VK_TAB && !(wants & DLGC_WANTTAB)) {
            moveFocus(GetKeyState(VK_SHIFT) < 0);
            return true;
        }
        // The dialog's own Enter goes to a default button, and there is none: Enter presses
        // the focused push button or image instead.
        if (message.wParam == VK_RETURN && !(wants & DLGC_WANTALLKEYS) && press_(message.hwnd))
            return true;
    }
    return IsDialogMessageW(window_, &message);
}

void Keyboard::moveFocus(bool backwards) {
    if (order_.empty())
        return;
    const HWND focus = GetFocus();
    const auto n = static_cast<std::ptrdiff_t>(order_.size());
    std::ptrdiff_t at = -1;
    for (std::ptrdiff_t i = 0; i < n; ++i)
        if (order_[static_cast<std::size_t>(i)] == focus ||
            IsChild(order_[static_cast<std::size_t>(i)], focus))
            at = i;
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        std::ptrdiff_t next = at < 0 ? (backwards ? n - step : step - 1)
                                     : ((at + (backwards ? -step : step)) % n + n) % n;
        HWND candidate = order_[static_cast<std::size_t>(next)];
        if (IsWindowVisible(candidate) && IsWindowEnabled(candidate)) {
            if (SendMessageW(candidate, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                SendMessageW(candidate, EM_SETSEL, 0, -1);
            SetFocus(candidate);
            return;
        }
    }
}

} // namespace quelvara::win32
