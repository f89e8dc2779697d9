#pragma once
// A picture area: shows its image filling its place (at the standard density the image's own
// size), inside a standard sunken 3-D border when it has one; reports clicks and pointer moves;
// takes the focus like any other control, and one that can be clicked shows a focus mark and is
// pressed by Space and Enter too; and may hold other controls, whose messages it hands on to
// its own parent. Its image is decoded when the picture is first drawn, so that a picture the
// window does not show yet costs nothing at start.

#include "win32/controls.h"
#include "win32/resources.h"
#include "win32/windowobject.h"

#include <windows.h>

#include <functional>
#include <string>

namespace quelvara::win32 {

class Picture : public WindowObject<Picture> {
public:
    // A child of `parent` at `place` in it (as place() takes it), shown or hidden, showing the
    // image compiled in as `imageName`; its pointer moves count as `moves` tells, the window's
    // record of the pointer.
    Picture(HWND parent, const RECT& place, bool shown, std::string imageName, bool sunkenBorder,
            int id, PointerMoves& moves);
    ~Picture();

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
    friend class WindowObject<Picture>;
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void paint();
    // The image at the picture's present size, decoded and resized when first needed.
    const Image& image();

    std::string imageName_;
    PointerMoves& moves_;
    bool decoded_ = false;
    Image image_;
    Image shown_; // the image at the present size, when that is not its own
    bool resizedShown_ = false;
    bool pressed_ = false;
};

} // namespace quelvara::win32
