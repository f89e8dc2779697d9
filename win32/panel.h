#pragma once
// What both windows share: a fixed, borderless top-level panel without a taskbar entry, built
// control by control from its stored layout. Keyboard focus moves in the stored tab order; a
// close request from the window system ends the program, like the close image; a minimised
// panel takes a taskbar entry, so that the player can bring it back, and gives it up once
// restored.

#include "forms/layout.h"
#include "win32/dirlist.h"
#include "win32/picture.h"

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

    // Keyboard moves between the controls as in a dialog, in the stored tab order. True when
    // the message was handled here.
    bool translate(MSG& message);

    // The window system asks the window to close (Alt+F4, the window manager).
    std::function<void()> closeRequested;

protected:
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
    const Built* find(HWND window) const;
    std::optional<LRESULT> colours(UINT message, HDC dc, HWND control);
    bool pointer(HWND control, UINT hit);
    void moveFocus(bool backwards);
    void setTaskbarEntry(bool entry);
    HFONT font(const forms::Font& font);
    HBRUSH brush(const forms::Colour& colour);

    HWND window_ = nullptr;
    std::wstring caption_;                 // the stored one
    std::vector<Built> controls_;          // in layout order
    std::vector<HWND> tabOrder_;           // the controls that take the focus, by tab index
    std::map<HWND, std::size_t> byWindow_; // a control, or a part of it, to its place above
    std::map<std::tuple<std::string_view, int, int>, HFONT> fonts_; // family, 1/100 pt, weight
    std::map<COLORREF, HBRUSH> brushes_;
    HWND lastFocus_ = nullptr;
    bool taskbarEntry_ = false;
};

COLORREF colourRef(const forms::Colour& colour);

} // namespace quelvara::win32
