#pragma once
// A picture area: shows its image filling its place (at the standard density the image's own
// size), inside a standard sunken 3-D border when it has one; reports clicks and pointer moves;
// takes the focus like any other control, and one that can be clicked shows a focus mark and is
// pressed by Space and Enter too; and may hold other controls, whose messages it hands on to
// its own parent.

#include "win32/resources.h"

#include <windows.h>

#include <functional>

namespace quelvara::win32 {

class Picture {
public:
    // A child of `parent`, placed by place().
    Picture(HWND parent, Image image, bool sunkenBorder, int id);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    HWND window() const { return window_; }

    // Its place in the parent's client area, border included; the image is scaled to fill it.
    void place(int left, int top, int width, int height);

    // What a click does, when the picture has that: true when it did.
    bool press();

    // A left press and release both on the picture.
    std::function<void()> clicked;
    // The pointer moved over the picture itself, not over a control it holds.
    std::function<void()> pointerMoved;
    // The picture took the focus.
    std::function<void()> focusEntered;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void paint();

    Image image_;
    Image shown_; // the image at the present size, made when the size changes
    HWND window_ = nullptr;
    bool pressed_ = false;
};

} // namespace quelvara::win32
