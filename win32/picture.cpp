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
    if (!registered)
        failed("RegisterClassExW");
}

} // namespace

Picture::Picture(HWND parent, const RECT& place, bool shown, std::string imageName,
                 bool sunkenBorder, int id, PointerMoves& moves)
    : imageName_(std::move(imageName)), moves_(moves) {
    registerClass(&Picture::procedure);
    window_ = CreateWindowExW(
        sunkenBorder ? WS_EX_CLIENTEDGE : 0, className, L"",
        WS_CHILD | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (shown ? WS_VISIBLE : 0),
        place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), this);
    if (!window_)
        failed("CreateWindowExW");
}

void Picture::place(int left, int top, int width, int height) {
    SetWindowPos(window_, nullptr, left, top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    shown_ = {};
    resizedShown_ = false;
    InvalidateRect(window_, nullptr, FALSE);
}

const Image& Picture::image() {
    if (!decoded_) {
        image_ = loadImage(imageName_);
        decoded_ = true;
    }
    if (!resizedShown_) {
        RECT area{};
        GetClientRect(window_, &area);
        if (image_ && (area.right != image_.width() || area.bottom != image_.height()))
            shown_ = resized(image_, area.right, area.bottom);
        resizedShown_ = true;
    }
    return shown_ ? shown_ : image_;
}

bool Picture::press() {
    if (!clicked)
        return false;
    clicked();
    return true;
}

Picture::~Picture() {
    destroyWindow();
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
        if (pointerMoved && moves_.reallyMoved())
            pointerMoved();
        return 0;
    case WM_KEYDOWN:
        // Held down, Space presses once.
        if (w == VK_SPACE && !(l & (1 << 30)) && press())
            return 0;
        return DefWindowProcW(window_, message, w, l);
    case WM_SETFOCUS:
        InvalidateRect(window_, nullptr, FALSE);
        if (focusEntered)
            focusEntered();
        return 0;
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE:
        InvalidateRect(window_, nullptr, FALSE);
        return DefWindowProcW(window_, message, w, l);
    default:
        return DefWindowProcW(window_, message, w, l);
    }
}

void Picture::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    if (const Image& image = this->image()) {
        const OwnedMemoryDC source(CreateCompatibleDC(dc));
        const Selected drawn(source.get(), image.bitmap());
        BitBlt(dc, 0, 0, image.width(), image.height(), source.get(), 0, 0, SRCCOPY);
    }
    // The focus mark, on what can be pressed, once the keyboard is in use.
    if (clicked && GetFocus() == window_ &&
        !(SendMessageW(window_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
        RECT area{};
        GetClientRect(window_, &area);
        InflateRect(&area, -1, -1);
        DrawFocusRect(dc, &area);
    }
    EndPaint(window_, &ps);
}

} // namespace quelvara::win32
