#pragma once
// What both windows share: a fixed, borderless top-level panel without a taskbar entry, built
// control by control from its stored layout and drawn at its screen's density. Keyboard focus
// moves in the stored tab order; a close request from the window system ends the program, like
// the close image; a minimised panel takes a taskbar entry, so that the player can bring it
// back, and gives it up once restored.

#include "forms/layout.h"
#include "win32/controls.h"
#include "win32/density.h"
#include "win32/dirlist.h"
#include "win32/drawingtools.h"
#include "win32/keyboard.h"
#include "win32/picture.h"
#include "win32/scoped.h"
#include "win32/taskbar.h"
#include "win32/windowobject.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvara::win32 {

class Panel : public WindowObject<Panel> {
public:
    explicit Panel(const forms::Form& form);
    virtual ~Panel();

    HWND window() const { return window_; }

    // The control of that name and array index, as built from the layout.
    HWND control(std::string_view name, int index = -1) const;
    Picture* picture(std::string_view name) const;
    DirList* dirList(std::string_view name) const;

    void show();
    void hide();
    void minimise();

    // Keyboard moves between the controls as in a dialog, in the stored tab order; Enter
    // presses the focused push button or image. True when the message was handled here.
    bool translate(MSG& message);

    // The screen density the window is drawn for, in dots an inch (96 the standard).
    int dpi() const { return dpi_; }

    // The window system asks the window to close (Alt+F4, the window manager).
    std::function<void()> closeRequested;

protected:
    // The pointer takes the shape of the control under it at once, as when it moves: for a
    // control that has just appeared under a pointer that stays put.
    void updatePointer();

    // The window's record of the pointer, for the controls that report its moves.
    PointerMoves& pointerMoves() { return pointerMoves_; }

    // A check box or push button was clicked, with the pointer or the keyboard.
    void onClick(HWND control, std::function<void()> handler);
    // A drop-down list or a list box reports a change (CBN_ and LBN_ codes).
    void onNotify(HWND control, std::function<void(int code)> handler);

private:
    struct Built {
        const forms::Control* layout = nullptr;
        HWND window = nullptr;
        std::unique_ptr<Picture> picture;
        std::unique_ptr<DirList> dirList;
        std::function<void(int code)> notify;
    };

    friend class WindowObject<Panel>;
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    // The control of the layout's entry `index`, once its container is made.
    void build(std::size_t index);
    // The density for `dpi` on a screen whose work area is `work`, and the window's place
    // there: its corner at `corner`, or its stored or centred place when there is none.
    RECT density(int dpi, const RECT& work, std::optional<POINT> corner);
    // Places, sizes and fonts anew for that density, as density() says.
    void layout(int dpi, const RECT& work, std::optional<POINT> corner);
    // A control's place in its container at the present density.
    RECT placeOf(const forms::Control& control) const;
    // One control's place, size and font at the present density; its place and size left as
    // they are when `placed`.
    void place(Built& built, bool placed);
    int scaled(int twips) const;
    const Built* find(HWND window) const;
    std::optional<LRESULT> colours(HDC dc, HWND control);
    bool pointer(HWND control, UINT hit);
    bool press(HWND focus);

    const forms::Form& form_;
    int dpi_ = 96;
    std::vector<Built> controls_;          // in layout order
    std::map<HWND, std::size_t> byWindow_; // a control, or a part of it, to its place above
    std::optional<Keyboard> keyboard_;
    std::optional<TaskbarEntry> taskbar_;
    PointerMoves pointerMoves_;
    Fonts fonts_;
    Brushes brushes_;
    OwnedIcon bigIcon_;
    OwnedIcon smallIcon_;
    HWND lastFocus_ = nullptr;
};

} // namespace quelvara::win32
