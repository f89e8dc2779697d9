// Both windows at the screen's density: every caption fits its control, every control lies
// inside its container, and the window inside the screen's work area. The program runs with its
// manifest (the same resources as the program file), so it draws at the density the system
// gives it; the windows' case runs once for each density on a 1366 x 768 and a 1920 x 1080
// screen of its own (tests/win32/CMakeLists.txt), and QUELVARA_DPI names the density that run
// expects.

#include "forms/frmintro.h"
#include "forms/frmmain.h"
#include "forms/screen.h"
#include "support/memoryfiles.h"
#include "win32/frmintro.h"
#include "win32/frmmain.h"
#include "win32/scoped.h"
#include "win32/text.h"

#include <doctest/doctest.h>

#include <objbase.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace quelvara;

namespace {

std::string nameOf(const forms::Control& c) {
    return std::string(c.name) + (c.index >= 0 ? "(" + std::to_string(c.index) + ")" : "");
}

RECT screenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT clientOnScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The room a caption has in its control, at the control's density: what the system's own
// drawing keeps for the box of a check box, a frame's line and a button's edges.
RECT captionRoom(const forms::Control& c, HWND control, int dpi) {
    RECT room{};
    GetClientRect(control, &room);
    const auto at = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    switch (c.kind) {
    case forms::Kind::CheckBox:
        room.left += at(13) + at(4); // the box and the gap after it
        break;
    case forms::Kind::PushButton:
        InflateRect(&room, -at(2), -at(2));
        break;
    case forms::Kind::Frame:
        room.left += at(8);
        room.right -= at(8);
        break;
    default:
        break;
    }
    return room;
}

// The caption laid out as the control lays it out: labels wrap at words, the rest keep one line.
SIZE captionSize(const forms::Control& c, HWND control, const RECT& room) {
    const win32::WindowDC dc(control);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const win32::Selected chosen(dc.get(), font);
    const std::wstring caption = win32::wide(c.caption);
    RECT used = room;
    const UINT wrap = c.kind == forms::Kind::Label ? DT_WORDBREAK : DT_SINGLELINE;
    DrawTextW(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &used,
              DT_CALCRECT | DT_NOPREFIX | DT_LEFT | wrap);
    return {used.right - used.left, used.bottom - used.top};
}

// How wide the box of a check box is drawn, in pixels: the run of pixels that differ from the
// box's background along its middle row, from its left edge on. Drawn as the control draws
// itself, into memory, so that the window need not be on the screen.
int boxWidth(HWND box, COLORREF background) {
    RECT area{};
    GetClientRect(box, &area);
    const win32::WindowDC screen(nullptr);
    const win32::OwnedMemoryDC dc(CreateCompatibleDC(screen.get()));
    const win32::OwnedBitmap pixels(CreateCompatibleBitmap(screen.get(), area.right, area.bottom));
    const win32::Selected drawn(dc.get(), pixels.get());
    SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    const int y = area.bottom / 2;
    int x = 0;
    while (x < area.right && GetPixel(dc.get(), x, y) == background)
        ++x;
    const int start = x;
    while (x < area.right && GetPixel(dc.get(), x, y) != background)
        ++x;
    return x - start;
}

RECT workArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

// The density a window of `form` is drawn at where the screen has `given`.
int expectedDpi(HWND window, const forms::Form& form, int given) {
    const RECT work = workArea(window);
    const forms::Screen screen{
        double(given),
        double(given),
        {work.left, work.top, work.right - work.left, work.bottom - work.top}};
    return static_cast<int>(forms::fittingDpi(form.window, screen));
}

void checkWindow(const win32::Panel& panel, const forms::Form& form) {
    const HWND window = panel.window();
    const int dpi = panel.dpi();
    const RECT work = workArea(window);
    CAPTURE(dpi);
    CHECK(inside(screenRect(window), work));
    const RECT client = clientOnScreen(window);
    CHECK(client.right - client.left == forms::scaledTwips(form.window.width, dpi));
    CHECK(client.bottom - client.top == forms::scaledTwips(form.window.height, dpi));

    for (const forms::Control& c : form.controls) {
        CAPTURE(nameOf(c));
        const HWND control = panel.control(c.name, c.index);
        REQUIRE(control);
        // The background pictures are a row taller than their windows, as stored.
        const forms::PixelRect stored = forms::pixels(c.place);
        const bool storedInside =
            !c.container.empty() || (stored.left + stored.width <= forms::px(form.window.width) &&
                                     stored.top + stored.height <= forms::px(form.window.height));
        const HWND container = c.container.empty() ? window : panel.control(c.container);
        if (storedInside)
            CHECK(inside(screenRect(control), clientOnScreen(container)));
        // The box at the window's density, as the rows are, not at the system's.
        if (c.kind == forms::Kind::CheckBox) {
            const int width =
                boxWidth(control, win32::colourRef(c.background.value_or(forms::black)));
            CAPTURE(width);
            CHECK(std::abs(width - MulDiv(13, dpi, 96)) <= 1);
        }
        // The closed drive list as high as its place, whatever frame the system draws round its
        // field.
        if (c.kind == forms::Kind::DriveList) {
            const RECT closed = screenRect(control);
            CHECK(closed.bottom - closed.top == forms::scaledTwips(c.place.height, dpi));
        }
        // A field's text is the player's; a picture has none.
        if (c.caption.empty() || c.kind == forms::Kind::TextField)
            continue;
        const RECT room = captionRoom(c, control, dpi);
        const SIZE used = captionSize(c, control, room);
        CAPTURE(used.cx);
        CAPTURE(used.cy);
        CAPTURE(room.right - room.left);
        CAPTURE(room.bottom - room.top);
        CHECK(used.cx <= room.right - room.left);
        CHECK(used.cy <= room.bottom - room.top);
    }
}

struct Com {
    Com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~Com() { CoUninitialize(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
};

} // namespace

// Needs a screen: tests/win32/at-density.sh gives it one and runs it with --no-skip.
TEST_CASE("both windows at the screen's density keep every caption and control inside" *
          doctest::skip()) {
    const Com com;
    // The density the system gives the program, as far as the screen holds the window.
    const char* given = std::getenv("QUELVARA_DPI");
    const int screenDpi = given ? std::atoi(given) : 96;
    SUBCASE("frmintro") {
        win32::frmintro intro({{"c:", "C:\\"}}, "C:\\");
        CHECK(intro.dpi() == expectedDpi(intro.window(), forms::frmintro, screenDpi));
        checkWindow(intro, forms::frmintro);
    }
    testing::MemoryFileServices files;
    const addons::Locations where{[] { return std::string("C:\\Games"); },
                                  [] { return std::string("C:\\Pack"); }};
    SUBCASE("frmmain") {
        win32::frmmain main(where, files);
        CHECK(main.dpi() == expectedDpi(main.window(), forms::frmmain, screenDpi));
        checkWindow(main, forms::frmmain);
    }
    // As the system tells a window moved onto a screen of another density.
    SUBCASE("frmmain moved onto a screen of twice the density") {
        win32::frmmain main(where, files);
        const int moved = screenDpi == 192 ? 96 : 192;
        RECT suggested{};
        GetWindowRect(main.window(), &suggested);
        SendMessageW(main.window(), WM_DPICHANGED, MAKEWPARAM(moved, moved),
                     reinterpret_cast<LPARAM>(&suggested));
        CHECK(main.dpi() == expectedDpi(main.window(), forms::frmmain, moved));
        checkWindow(main, forms::frmmain);
    }
}
