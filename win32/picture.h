#pragma once
// A picture area: shows its image at the image's own size, inside a standard sunken 3-D border
// when it has one; reports clicks and pointer moves; takes the focus like any other control;
// and may hold other controls, whose messages it hands on to its own parent.

#include "win32/resources.h"

#include <windows.h>

#include <functional>

namespace quelvara::win32 {

class Picture {
public:
    // A child of `parent` at (left, top) in the parent's client area, sized to the image and
    // the border.
    Picture(HWND parent, Image image, bool sunkenBorder, int left, int top, int id);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    HWND window() const { return window_; }

    // A left press and release both on the picture.
    std::function<void()> clicked;
    // The pointer moved over the picture itself, not over a control it holds.
    std::function<void()> pointerMoved;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void paint();

    Image image_;
    HWND window_ = nullptr;
    bool pressed_ = false;
};

} // namespace quelvara::win32
