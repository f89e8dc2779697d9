#include "win32/picture.h"

#include "win32/controls.h"

#include <windowsx.h>

namespace quelvara::win32 {

namespace {

constexpr wchar_t className[] = L"QuelvaraPicture";

void registerClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = procedure;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.lpszClassName = className;
        return RegisterClassExW(&c) != 0;
    }();
    (void)registered;
}

} // namespace

Picture::Picture(HWND parent, Image image, bool sunkenBorder, int left, int top, int id)
    : image_(std::move(image)) {
    registerClass(&Picture::procedure);
    const int edge = sunkenBorder ? 2 * GetSystemMetrics(SM_CXEDGE) : 0;
    window_ = CreateWindowExW(sunkenBorder ? WS_EX_CLIENTEDGE : 0, className, L"",
                              WS_CHILD | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, left, top,
                              image_.width() + edge, image_.height() + edge, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), this);
}

Picture::~Picture() {
    if (window_ && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK Picture::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Picture*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<Picture*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT Picture::handle(UINT message, WPARAM w, LPARAM l) {
    if (auto forwarded = forwardToParent(window_, message, w, l))
        return *forwarded;
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the image covers the picture
    case WM_LBUTTONDOWN:
        SetFocus(window_);
        SetCapture(window_);
        pressed_ = true;
        return 0;
    case WM_LBUTTONUP: {
        const bool wasPressed = pressed_;
        pressed_ = false;
        if (GetCapture() == window_)
            ReleaseCapture();
        RECT area;
        GetClientRect(window_, &area);
        const POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (wasPressed && PtInRect(&area, at) && clicked)
            clicked();
        return 0;
    }
    case WM_CAPTURECHANGED:
        pressed_ = false;
        return 0;
    case WM_MOUSEMOVE:
        if (pointerMoved && pointerReallyMoved())
            pointerMoved();
        return 0;
    default:
        return DefWindowProcW(window_, message, w, l);
    }
}

void Picture::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    if (image_) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, image_.bitmap());
        BitBlt(dc, 0, 0, image_.width(), image_.height(), source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    EndPaint(window_, &ps);
}

} // namespace quelvara::win32
