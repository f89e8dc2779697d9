// Both windows with the keyboard alone: Space and Enter press the focused image or push button,
// the pressable images and a check box toggled by Space show their focus mark, and the keyboard
// reaching Next, or the pointer lighting it, leaves the focus on Next. The keys go through the
// window's own keyboard handling, as the program's message loop hands them on. These cases need
// a screen: tests/win32/at-density.sh gives them one and runs them with --no-skip.

#include "addons/catalogue.h"
#include "support/memoryfiles.h"
#include "win32/frmintro.h"
#include "win32/frmmain.h"
#include "win32/scoped.h"

#include <doctest/doctest.h>

#include <objbase.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace quelvara;

namespace {

struct Com {
    Com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~Com() { CoUninitialize(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
};

// Every message waiting, painting included, through the window's keyboard handling first.
void settle(win32::Panel& panel) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (panel.translate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    UpdateWindow(panel.window());
}

// A key pressed and released on the focused control, as the system queues it.
void press(win32::Panel& panel, WPARAM key) {
    const HWND focus = GetFocus();
    REQUIRE(focus);
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    PostMessageW(focus, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | (3U << 30)));
    settle(panel);
}

// The control's pixels as drawn.
std::vector<COLORREF> look(HWND control) {
    RECT area{};
    GetClientRect(control, &area);
    const win32::WindowDC dc(control);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < area.bottom; ++y)
        for (int x = 0; x < area.right; ++x)
            pixels.push_back(GetPixel(dc.get(), x, y));
    return pixels;
}

void redraw(HWND control) {
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The selection window shown, with the focus marks on, as after the first key.
struct Selection {
    Com com;
    testing::MemoryFileServices files;
    win32::frmmain window{
        {[] { return std::string("C:\\Games"); }, [] { return std::string("C:\\Pack"); }}, files};
    int minimised = 0;
    int ended = 0;

    Selection() {
        // A whole pack and a game directory: an Install succeeds, and no message waits.
        files.addDirectory("C:\\Games");
        for (const addons::FileMapping& file : addons::detail::squadAddonFiles)
            files.addFile("C:\\Pack" + std::string(file.source), "pack");
        window.minimiseRequested = [this] { ++minimised; };
        window.endRequested = [this] { ++ended; };
        window.show();
        SendMessageW(window.window(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        settle(window);
    }
};

} // namespace

TEST_CASE("Space and Enter press the focused image or push button" * doctest::skip()) {
    struct Case {
        const char* name;
        WPARAM key;
        bool minimises, ends, installs;
    };
    for (const Case c : {
             Case{"Space on the close image", VK_SPACE, false, true, false},
             Case{"Enter on the close image", VK_RETURN, false, true, false},
             Case{"Space on the minimise image", VK_SPACE, true, false, false},
             Case{"Enter on the minimise image", VK_RETURN, true, false, false},
             Case{"Enter on Install", VK_RETURN, false, false, true},
             Case{"Space on Install", VK_SPACE, false, false, true},
             Case{"Enter on the background", VK_RETURN, false, false, false},
         }) {
        SUBCASE(c.name) {
            Selection s;
            SendMessageW(s.window.Check1[0], BM_SETCHECK, BST_CHECKED, 0);
            const std::string what = c.name;
            HWND target = s.window.Picture1->window();
            if (what.ends_with("close image"))
                target = s.window.Picture2->window();
            else if (what.ends_with("minimise image"))
                target = s.window.Picture3->window();
            else if (what.ends_with("Install"))
                target = s.window.cmdinstall;
            SetFocus(target);
            settle(s.window);
            press(s.window, c.key);
            CHECK(s.minimised == int(c.minimises));
            CHECK(s.ended == int(c.ends));
            CHECK(s.files.calls().empty() == !c.installs);
        }
    }
}

TEST_CASE("the images that can be pressed show the focus mark" * doctest::skip()) {
    Selection s;
    for (const win32::Picture* picture : {s.window.Picture2, s.window.Picture3}) {
        const HWND image = picture->window();
        SetFocus(s.window.Picture1->window());
        settle(s.window);
        redraw(image);
        const std::vector<COLORREF> plain = look(image);
        SetFocus(image);
        settle(s.window);
        CHECK(look(image) != plain);
    }
}

TEST_CASE("a check box ticked by Space keeps its focus mark" * doctest::skip()) {
    Selection s;
    const HWND box = s.window.Check3[2];
    SetFocus(box);
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    redraw(box);
    settle(s.window);
    const std::vector<COLORREF> tickedWithMark = look(box);

    SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
    redraw(box);
    settle(s.window);
    press(s.window, VK_SPACE);
    CHECK(SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED);
    CHECK(look(box) == tickedWithMark);
}

TEST_CASE("the focused directory list frames its highlighted entry; unfocused, it does not" *
          doctest::skip()) {
    const Com com;
    win32::frmintro intro({{"c:", "C:\\"}}, "C:\\");
    intro.show();
    SendMessageW(intro.window(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    settle(intro);
    const HWND list = intro.Dir1->window();
    RECT entry{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(SendMessageW(list, LB_GETCURSEL, 0, 0)),
                 reinterpret_cast<LPARAM>(&entry));
    // The entry's top line, on its right, where the highlight is whatever the entry's indent.
    const auto topLine = [&] {
        redraw(list);
        settle(intro);
        const win32::WindowDC dc(list);
        std::vector<COLORREF> line;
        for (int x = entry.right - 40; x < entry.right - 2; ++x)
            line.push_back(GetPixel(dc.get(), x, entry.top));
        return line;
    };
    const std::vector<COLORREF> white(38, RGB(0xFF, 0xFF, 0xFF));
    SetFocus(list);
    CHECK(topLine() == white);
    SetFocus(intro.txtpath);
    const std::vector<COLORREF> unfocused = topLine();
    CHECK(std::count(unfocused.begin(), unfocused.end(), RGB(0xFF, 0xFF, 0xFF)) == 0);
}

TEST_CASE("the focus stays on Next as it lights up" * doctest::skip()) {
    const Com com;
    win32::frmintro intro({{"c:", "C:\\"}}, "C:\\");
    int next = 0;
    intro.nextRequested = [&next] { ++next; };
    intro.show();
    settle(intro);
    const HWND plain = intro.picnextoff->window();
    const HWND lit = intro.picnexton->window();

    SUBCASE("the keyboard arrives on the plain image") {
        SetFocus(intro.Dir1->window());
        press(intro, VK_TAB);
        CHECK(IsWindowVisible(lit));
        CHECK_FALSE(IsWindowVisible(plain));
        CHECK(GetFocus() == lit);
        press(intro, VK_RETURN);
        CHECK(next == 1);
    }
    SUBCASE("the pointer lights the focused plain image") {
        SetFocus(plain);
        // Arriving by the keyboard lit it; the pointer elsewhere returns it to plain.
        intro.Picture1->pointerMoved();
        settle(intro);
        REQUIRE(IsWindowVisible(plain));
        REQUIRE(GetFocus() == plain);
        intro.picnextoff->pointerMoved();
        settle(intro);
        CHECK(IsWindowVisible(lit));
        CHECK(GetFocus() == lit);
        press(intro, VK_SPACE);
        CHECK(next == 1);
    }
}
