#pragma once
// A window that belongs to one object of the program's: the object comes to the window as its
// creation parameter, and is found again from the window's handle, in the window's user data,
// for every message after that.

#include <windows.h>

namespace quelvara::win32 {

// The base of an `Object` whose class of windows has `procedure` as its window procedure and
// that makes its window with itself as the creation parameter (CreateWindowExW's last). From
// WM_NCCREATE on, `window_` names the window and `Object::handle(message, w, l)` answers every
// message; messages before that, and after destroyWindow(), get the system's own answer.
template <typename Object> class WindowObject {
public:
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

protected:
    WindowObject() = default;
    ~WindowObject() = default;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_NCCREATE) {
            auto* made = static_cast<Object*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
            WindowObject* self = made;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            self->window_ = window;
        }
        auto* self = reinterpret_cast<WindowObject*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return self ? static_cast<Object*>(self)->handle(message, w, l)
                    : DefWindowProcW(window, message, w, l);
    }

    // Destroys the window with its children, unheard: the object may be half gone already.
    void destroyWindow() {
        if (window_ != nullptr && IsWindow(window_)) {
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            DestroyWindow(window_);
        }
        window_ = nullptr;
    }

    HWND window_ = nullptr;
};

} // namespace quelvara::win32
