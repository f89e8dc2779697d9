#pragma once
// What both windows share: a fixed, borderless top-level panel without a taskbar entry, built
// control by control from its stored layout and drawn at its screen's density. Keyboard focus
// moves in the stored tab order; a close request from the window system ends the program, like
// the close image; a minimised panel takes a taskbar entry, so that the player can bring it
// back, and gives it up once restored.

#include "forms/layout.h"
#include "win32/dirlist.h"
#include "win32/picture.h"
#include "win32/scoped.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace quelvara::win32 {

class Panel {
public:
    explicit Panel(const forms::Form& form);
    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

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

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void build(const forms::Control& control, int id);
    // Places, sizes and fonts for the density `dpi`; the window's corner at `corner`, or at
    // its stored or centred place when there is none.
    void layout(int dpi, std::optional<POINT> corner);
    int scaled(int twips) const;
    const Built* find(HWND window) const;
    std::optional<LRESULT> colours(UINT message, HDC dc, HWND control);
    bool pointer(HWND control, UINT hit);
    void moveFocus(bool backwards);
    bool press(HWND focus);
    void setTaskbarEntry(bool entry);
    HFONT font(const forms::Font& font);
    HBRUSH brush(const forms::Colour& colour);

    const forms::Form& form_;
    int dpi_ = 96;
    HWND window_ = nullptr;
    std::wstring caption_;                 // the stored one
    std::vector<Built> controls_;          // in layout order
    std::vector<HWND> tabOrder_;           // the controls that take the focus, by tab index
    std::map<HWND, std::size_t> byWindow_; // a control, or a part of it, to its place above
    // Family, 1/100 pt and weight; made for the present density, dropped when it changes.
    std::map<std::tuple<std::string_view, int, int>, OwnedFont> fonts_;
    std::map<COLORREF, OwnedBrush> brushes_;
    OwnedIcon bigIcon_;
    OwnedIcon smallIcon_;
    HWND lastFocus_ = nullptr;
    bool taskbarEntry_ = false;
};

COLORREF colourRef(const forms::Colour& colour);

} // namespace quelvara::win32
