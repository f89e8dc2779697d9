#pragma once
// A panel's keyboard, as in a dialog: Tab and Shift+Tab move in the stored tab order (the
// background picture takes the focus first and holds every other control, which the system's
// own dialog order would walk into), Enter presses the focused push button or image, and the
// rest is the system's dialog handling.

#include <windows.h>

#include <functional>
#include <vector>

namespace quelvara::win32 {

class Keyboard {
public:
    // For `window`, whose controls take the focus in `order`; `press` presses the focused
    // control where Enter does that, true when it did.
    Keyboard(HWND window, std::vector<HWND> order, std::function<bool(HWND)> press);

    // True when the message was handled here.
    bool translate(MSG& message);

    // The control that has the focus first; null when none takes it.
    HWND first() const { return order_.empty() ? nullptr : order_.front(); }

private:
    void moveFocus(bool backwards);

    HWND window_;
    std::vector<HWND> order_;
    std::function<bool(HWND)> press_;
};

} // namespace quelvara::win32
