// The Windows program's two windows and its flow, over an environment of the test's own: which
// window shows when, the drive list's revert, the Next images under the pointer, the tab order,
// each button's group, the failure message after a press and the end. Under Wine, on the
// system's own controls.

#include "model/shell.h"
#include "support/memoryfiles.h"
#include "win32/frontend.h"
#include "win32/text.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace quelvara;
namespace fs = std::filesystem;

namespace {

// Directories on C: for the lists: two drives' trees and a drive that has gone away.
struct Tree {
    fs::path top;
    Tree() {
        wchar_t buffer[MAX_PATH];
        GetTempPathW(MAX_PATH, buffer);
        top = fs::path(buffer) / (L"quelvara-windows-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(top / L"a" / L"SubSpace" / L"Zones");
        fs::create_directories(top / L"a" / L"Jeux 游戏");
        fs::create_directories(top / L"b" / L"Games");
    }
    ~Tree() {
        std::error_code ignored;
        fs::remove_all(top, ignored);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    std::string at(const wchar_t* below) const { return win32::utf8((top / below).wstring()); }
};

std::wstring textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Hands every message waiting for this thread's windows to them.
void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The cursor's new place reaches the system's own record of it, and the windows, a moment later.
// Before the process has a window of its own, Wine may pass the first move over: ask again.
void cursorTo(POINT screen) {
    for (int tries = 0; tries < 100; ++tries) {
        SetCursorPos(screen.x, screen.y);
        POINT now{};
        GetCursorPos(&now);
        if (now.x == screen.x && now.y == screen.y)
            break;
        pump();
        Sleep(10);
    }
    pump();
}

// The pointer moves to `inside` of `control`, as the system reports a real move: the cursor's
// place changes first, so that the move counts as one, and the control hears of it.
void pointerAt(HWND control, POINT inside) {
    POINT screen = inside;
    ClientToScreen(control, &screen);
    cursorTo(screen);
    // The display's own report of the move comes a moment later, to whichever window is under
    // the pointer by then; let it pass before the control is told.
    for (int i = 0; i < 10; ++i) {
        pump();
        Sleep(10);
    }
    // A message taken from the queue now carries the new place, as a real move does.
    PostMessageW(nullptr, WM_NULL, 0, 0);
    pump();
    SendMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
}

POINT middleOf(HWND control) {
    RECT area;
    GetClientRect(control, &area);
    return {(area.right - area.left) / 2, (area.bottom - area.top) / 2};
}

// The pointer moves onto `control`. Each move lands one pixel off the last one on that control,
// so that no move lands where the cursor already is.
void pointerOnto(HWND control) {
    static int nudge = 0;
    POINT inside = middleOf(control);
    inside.y += nudge++ % 3 - 1;
    pointerAt(control, inside);
}

void click(HWND picture) {
    SendMessageW(picture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(picture, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// The texts of the messages that come up while `action` runs, each answered with OK: the
// system's message boxes, and the program's own failure message.
std::vector<std::wstring> answered;
void CALLBACK answerBoxes(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            wchar_t kind[32] = {};
            GetClassNameW(window, kind, 32);
            if (!IsWindowVisible(window))
                return TRUE;
            if (std::wstring(kind) == L"#32770")
                answered.push_back(textOf(GetDlgItem(window, 0xFFFF)));
            else if (std::wstring(kind) == L"quelvara.failures")
                answered.push_back(textOf(FindWindowExW(window, nullptr, L"EDIT", nullptr)));
            else
                return TRUE;
            SendMessageW(window, WM_COMMAND, IDOK, 0);
            return TRUE;
        },
        0);
}
template <typename Action> std::vector<std::wstring> messagesDuring(Action action) {
    answered.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &answerBoxes);
    action();
    KillTimer(nullptr, timer);
    return answered;
}

// The player picks a drive in the closed drive list, with the arrow keys.
void pickDrive(HWND list, int index) {
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

struct Run {
    Tree tree;
    testing::MemoryFileServices files;
    int ends = 0;
    win32::FrontEnd windows;
    model::Shell shell;

    Run()
        : shell(model::Environment{
                    .drives = {{"a:", tree.at(L"a")},
                               {"b:", tree.at(L"b")},
                               {"gone:", tree.at(L"gone")}},
                    .workingDirectory = tree.at(L"a\\SubSpace"),
                    .packDirectory = [] { return std::string("C:\\Pack"); },
                    .files = &files,
                    .endProgram = [this] { ++ends; },
                },
                windows) {
        files.addFile("C:\\Pack\\queladdon\\Disp.bm2", "display");
        // The pointer off both windows: a window that appears under it hears of it.
        cursorTo({0, 0});
        shell.start();
        // The display tells a window that appears under the pointer of it a moment later.
        for (int i = 0; i < 20; ++i) {
            pump();
            Sleep(10);
        }
        // The player's pointer comes in over the background.
        pointerOnto(intro().Picture1->window());
    }
    win32::frmintro& intro() { return *windows.intro(); }
    win32::frmmain* selection() const { return windows.selection(); }
    bool lit() {
        return IsWindowVisible(intro().picnexton->window()) &&
               !IsWindowVisible(intro().picnextoff->window());
    }
    void next() {
        pointerOnto(intro().picnextoff->window());
        REQUIRE(lit());
        click(intro().picnexton->window());
        REQUIRE(selection() != nullptr);
    }
};

} // namespace

TEST_CASE("start shows the game-directory window alone, on the working directory") {
    Run run;
    CHECK(IsWindowVisible(run.intro().window()));
    CHECK(run.selection() == nullptr);
    CHECK(textOf(run.intro().txtpath) == L"Your Subspace Path . .");
    CHECK(run.intro().Dir1->path() == run.tree.at(L"a\\SubSpace"));
    CHECK(SendMessageW(run.intro().Drive1, CB_GETCURSEL, 0, 0) == 0);
}

TEST_CASE("a drive that cannot be opened: the drive list goes back, and can pick it again") {
    Run run;
    run.intro().Dir1->setPath(run.tree.at(L"a\\SubSpace\\Zones"));
    const std::wstring before = textOf(run.intro().txtpath);
    const HWND drives = run.intro().Drive1;

    auto told = messagesDuring([&] { pickDrive(drives, 2); });
    REQUIRE(told.size() == 1);
    CHECK(told[0].find(L"gone:") != std::wstring::npos);
    CHECK(SendMessageW(drives, CB_GETCURSEL, 0, 0) == 0);
    CHECK(run.intro().Dir1->path() == run.tree.at(L"a\\SubSpace\\Zones"));
    CHECK(textOf(run.intro().txtpath) == before);

    told = messagesDuring([&] { pickDrive(drives, 2); });
    CHECK(told.size() == 1);
    pickDrive(drives, 1);
    CHECK(textOf(run.intro().txtpath) == win32::wide(run.tree.at(L"b")));
    pickDrive(drives, 0); // back where it was left
    CHECK(textOf(run.intro().txtpath) == before);
}

TEST_CASE("the Next images follow the pointer: lit over the plain one, plain again elsewhere") {
    struct Case {
        const char* name;
        HWND (*over)(win32::frmintro&);
        bool lit;
    };
    const Case cases[] = {
        {"the background", [](win32::frmintro& w) { return w.Picture1->window(); }, false},
        {"the directory list", [](win32::frmintro& w) { return w.Dir1->window(); }, false},
        {"the prompt", [](win32::frmintro& w) { return w.Label1; }, false},
        {"the drive list", [](win32::frmintro& w) { return w.Drive1; }, true},
        {"the path field", [](win32::frmintro& w) { return w.txtpath; }, true},
        {"the close image", [](win32::frmintro& w) { return w.Picture2->window(); }, true},
    };
    for (const Case& c : cases) {
        SUBCASE(c.name) {
            Run run;
            CHECK(!run.lit());
            pointerOnto(run.intro().picnextoff->window());
            CHECK(run.lit());
            pointerOnto(c.over(run.intro()));
            CHECK(run.lit() == c.lit);
        }
    }
}

bool lit(win32::frmintro& window) {
    return IsWindowVisible(window.picnexton->window()) &&
           !IsWindowVisible(window.picnextoff->window());
}

// A window that appears under a pointer that stays put hears of the pointer there; another
// window's record of where it last saw the pointer is no reason to pass that over.
TEST_CASE("a window lights Next under the pointer wherever another window last saw it") {
    const Tree tree;
    const std::vector<platform::Drive> drives{{"a:", tree.at(L"a")}};
    cursorTo({0, 0});
    win32::frmintro first(drives, tree.at(L"a\\SubSpace"));
    first.show();
    const POINT middle = middleOf(first.picnextoff->window());
    pointerAt(first.picnextoff->window(), middle);
    REQUIRE(lit(first));
    first.hide();

    win32::frmintro second(drives, tree.at(L"a\\SubSpace"));
    second.show();
    CHECK(!lit(second));
    SendMessageW(second.picnextoff->window(), WM_MOUSEMOVE, 0, MAKELPARAM(middle.x, middle.y));
    CHECK(lit(second));
}

namespace {

// Tab from each control of `order` in turn lands on the next one, and from the last back on the
// first.
void tabWalks(win32::FrontEnd& windows, const std::vector<HWND>& order) {
    SetFocus(order.front());
    for (std::size_t i = 1; i <= order.size(); ++i) {
        CAPTURE(i);
        MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        CHECK(windows.translate(tab));
        CHECK(GetFocus() == order[i % order.size()]);
    }
}

} // namespace

TEST_CASE("Tab walks each window's stored order") {
    Run run;
    // Arriving on the plain Next image lights it, as the pointer does, and the keyboard lands on
    // the lit image, which then has the plain one's turn (as in the Linux program).
    SUBCASE("the game-directory window, Next lit on arrival") {
        win32::frmintro& w = run.intro();
        tabWalks(run.windows, {w.Picture1->window(), w.Drive1, w.Dir1->window(),
                               w.picnexton->window(), w.Picture2->window(), w.txtpath});
        CHECK(run.lit());
    }
    SUBCASE("the selection window: UnInstall before Install in two groups, no frame") {
        run.next();
        win32::frmmain& m = *run.selection();
        std::vector<HWND> order = {m.Picture1->window(), m.Picture2->window(), m.Picture3->window(),
                                   m.Command1,           m.Check1[0],          m.cmdinstall};
        order.insert(order.end(), m.Check1.begin() + 1, m.Check1.end());
        order.insert(order.end(), m.Check2.begin(), m.Check2.end());
        order.insert(order.end(),
                     {m.cmdinstallbanner, m.cmduninstallbanner, m.Picture4->window(),
                      m.Picture5->window(), m.Picture6->window(), m.Picture7->window()});
        order.insert(order.end(), m.Check3.begin(), m.Check3.begin() + 3);
        order.insert(order.end(), {m.Command2, m.Command3});
        order.insert(order.end(), m.Check3.begin() + 3, m.Check3.end());
        order.insert(order.end(), {m.Command4, m.Command5});
        order.insert(order.end(), m.Check4.begin(), m.Check4.end());
        tabWalks(run.windows, order);
    }
}

// Typed or opened, a directory beyond Latin-1 reaches the file services as it reads.
TEST_CASE("Next goes on with the path field's text; each button runs its own group") {
    Run run;
    run.intro().Dir1->setPath(run.tree.at(L"a\\Jeux 游戏"));
    const std::string game = run.tree.at(L"a\\Jeux 游戏");
    CHECK(textOf(run.intro().txtpath) == win32::wide(game));
    run.files.addDirectory(game);

    run.next();
    win32::frmmain& main = *run.selection();
    CHECK(!IsWindowVisible(run.intro().window()));
    CHECK(IsWindowVisible(main.window()));

    const auto press = [](HWND button) {
        return messagesDuring([button] {
            SendMessageW(button, BM_CLICK, 0, 0);
            pump();
        });
    };
    SendMessageW(main.Check1[0], BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(main.Check4[1], BM_SETCHECK, BST_CHECKED, 0);
    CHECK(press(main.Command3).empty()); // graphics: nothing of its own ticked
    CHECK(run.files.calls().empty());
    CHECK(press(main.cmdinstall).empty());
    CHECK(run.files.content(game + "\\disp.bm2") == "display");
    CHECK(press(main.Command1).empty());
    CHECK(!run.files.content(game + "\\disp.bm2"));
    CHECK(SendMessageW(main.Check1[0], BM_GETCHECK, 0, 0) == BST_CHECKED);
}

// As in the Linux program: the rest of the group is still handled, and what failed reaches the
// player in one message, with its reason; the ticks stay.
TEST_CASE("a press whose files fail tells the player once") {
    Run run;
    const std::string game = run.tree.at(L"a\\SubSpace\\Zones");
    run.files.addDirectory(game);
    run.files.addFile("C:\\Pack\\queladdon\\flag.bm2", "flag");
    run.files.failOn(game + "\\disp.bm2", game + "\\disp.bm2: in use by the game");
    run.intro().Dir1->setPath(game);
    run.next();
    win32::frmmain& main = *run.selection();
    SendMessageW(main.Check1[0], BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(main.Check1[1], BM_SETCHECK, BST_CHECKED, 0);

    const std::vector<std::wstring> told = messagesDuring([&main] {
        SendMessageW(main.cmdinstall, BM_CLICK, 0, 0);
        pump();
    });

    REQUIRE(told.size() == 1);
    CAPTURE(win32::utf8(told[0]));
    CHECK(told[0].find(win32::wide(game + "\\disp.bm2: in use by the game")) != std::wstring::npos);
    CHECK(told[0].find(L"flag.bm2") == std::wstring::npos);
    CHECK(run.files.content(game + "\\flag.bm2") == "flag");
    CHECK(SendMessageW(main.Check1[0], BM_GETCHECK, 0, 0) == BST_CHECKED);
}

TEST_CASE("every way out ends the program once") {
    struct Case {
        const char* name;
        bool onSelection;
        bool byWindowSystem;
    };
    for (const Case c : {Case{"close image, game-directory window", false, false},
                         Case{"close request, game-directory window", false, true},
                         Case{"close image, selection window", true, false},
                         Case{"close request, selection window", true, true}}) {
        SUBCASE(c.name) {
            Run run;
            if (c.onSelection)
                run.next();
            win32::Panel& window =
                c.onSelection ? static_cast<win32::Panel&>(*run.selection()) : run.intro();
            if (c.byWindowSystem)
                SendMessageW(window.window(), WM_CLOSE, 0, 0);
            else
                click(c.onSelection ? run.selection()->Picture2->window()
                                    : run.intro().Picture2->window());
            CHECK(run.ends == 1);
        }
    }
}
