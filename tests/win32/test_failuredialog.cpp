// The failure message of the Windows program, as the player meets it: titled as in the Linux
// program, the whole text shown where the screen has room, paths broken only where they no
// longer fit, never at their own "-" or "/", and gone with Enter, the keyboard back with its
// window.

#include "forms/texts.h"
#include "win32/failuredialog.h"
#include "win32/text.h"

#include <doctest/doctest.h>

#include <string>

using namespace quelvara;

namespace {

using addons::Cause;
using addons::Failure;

// A failed copy of a sound file into `game`, as install reports it.
Failure copy(const std::string& game, const std::string& name, Cause cause) {
    return {Failure::Action::Copy,
            "P:\\shipaddon\\" + name,
            game + "\\" + name,
            "the reason",
            cause,
            game,
            false};
}

// Every sound file of the game failing for one cause: the longest list of names one cause
// carries.
addons::Report allSounds(const std::string& game) {
    addons::Failures failures;
    for (const char* name : {"bomb1", "bomb2",    "bomb3",    "bomb4",    "gun1",  "gun2",  "gun3",
                             "gun4",  "Explode0", "Explode1", "Explode2", "mine1", "mine2", "prox",
                             "repel", "rocket1",  "rocket2",  "warp",     "wall",  "alarm", "emp1",
                             "emp2",  "emp3",     "emp4",     "thrust",   "burst"})
        failures.push_back(copy(game, std::string(name) + ".wa2", Cause::ReadOnlyFile));
    return addons::report(addons::Operation::Install, failures);
}

std::wstring textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// An owner window as the selection window is to the message.
struct Owner {
    Owner() {
        window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 100, 567, 566,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~Owner() { DestroyWindow(window); }
    HWND window;
};

} // namespace

TEST_CASE("the failure message shows its whole text under the title of both programs") {
    const Owner owner;
    const std::string game = "C:\\Program Files\\Nebulorix\\Sub-Space-Zone-Edition\\x-y-z";
    struct Case {
        const char* name;
        addons::Report report;
    };
    const Case cases[] = {
        {"every sound file for one cause", allSounds(game)},
        {"a long path with many dashes and slashes",
         addons::report(addons::Operation::Uninstall,
                        {copy("/home/player/.wine-games/drive_c/Sub-Space/zone-a/b-c/d-e/f-g/"
                              "h-i/j-k/l-m/n-o",
                              "ships.bm2", Cause::ReadOnlyDirectory)})},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            win32::FailureDialog dialog(owner.window, c.report);
            REQUIRE(dialog.window() != nullptr);
            CHECK(win32::narrow(textOf(dialog.window())) ==
                  forms::texts::messageTitle(c.report.title));
            const std::wstring shown = textOf(dialog.text());
            CHECK(shown == win32::FailureDialog::shown(c.report));

            // The last character lies inside the field: nothing is cut off.
            RECT field{};
            GetClientRect(dialog.text(), &field);
            const auto end = static_cast<WPARAM>(shown.size() - 1);
            const LRESULT at = SendMessageW(dialog.text(), EM_POSFROMCHAR, end, 0);
            CHECK(SendMessageW(dialog.text(), EM_GETFIRSTVISIBLELINE, 0, 0) == 0);
            CHECK(static_cast<short>(HIWORD(at)) >= 0);
            CHECK(static_cast<short>(HIWORD(at)) < field.bottom);

            // Each line the field wraps starts after a blank or a line's end, or inside a word
            // too long for a line; never right after a dash or a slash.
            const auto lines = static_cast<int>(SendMessageW(dialog.text(), EM_GETLINECOUNT, 0, 0));
            for (int line = 1; line < lines; ++line) {
                const auto start = static_cast<std::size_t>(
                    SendMessageW(dialog.text(), EM_LINEINDEX, static_cast<WPARAM>(line), 0));
                CAPTURE(line);
                CAPTURE(win32::narrow(shown.substr(start, 20)));
                REQUIRE(start > 0);
                CHECK(shown[start - 1] != L'-');
                CHECK(shown[start - 1] != L'/');
            }
        }
}

TEST_CASE("Enter closes the failure message and gives its window the keyboard back") {
    const Owner owner;
    win32::FailureDialog dialog(owner.window, allSounds("C:\\Games"));
    CHECK(IsWindowEnabled(owner.window) != FALSE);
    PostMessageW(dialog.ok(), WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(dialog.ok(), WM_KEYUP, VK_RETURN, 0);
    dialog.run();
    CHECK(IsWindowVisible(dialog.window()) == FALSE);
    CHECK(IsWindowEnabled(owner.window) != FALSE);
}
