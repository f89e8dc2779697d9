// The failure message of the Windows program, as the player meets it: titled as in the Linux
// program, many files failing for one reason said once with the files under it, the whole text
// shown where the screen has room, paths broken only where they no longer fit, never at their
// own "-" or "/", read out and copied as typed, no name able to turn a line around, and gone
// with Enter, the keyboard back with its window.

#include "accessible.h"
#include "forms/texts.h"
#include "win32/failuredialog.h"
#include "win32/text.h"

#include <doctest/doctest.h>

#include <objbase.h>
#include <oleacc.h>

#include <string>

using namespace quelvara;

namespace {

using addons::Cause;
using addons::Failure;

// A failed copy of a sound file into `game`, as install reports it.
Failure copy(const std::string& game, const std::string& name, Cause cause, int code = 0,
             const std::string& words = {}) {
    return {Failure::Action::Copy,
            "P:\\shipaddon\\" + name,
            game + "\\" + name,
            game + "\\" + name + ": " + words,
            cause,
            game,
            false,
            code,
            words};
}

const char* const soundNames[] = {
    "bomb1",    "bomb2",    "bomb3", "bomb4",  "gun1",   "gun2",   "gun3",    "gun4",  "Explode0",
    "Explode1", "Explode2", "mine1", "mine2",  "mine3",  "portal", "repel",   "warp",  "rocket1",
    "rocket2",  "wall",     "Alarm", "ebomb1", "ebomb2", "ebomb3", "ebombex", "Thrust"};

// Every sound file of the game failing for one reason: the longest list of names one trouble
// carries.
addons::Failures allSounds(const std::string& game, Cause cause, int code = 0,
                           const std::string& words = {}) {
    addons::Failures failures;
    for (const char* name : soundNames)
        failures.push_back(copy(game, std::string(name) + ".wa2", cause, code, words));
    return failures;
}

std::string allSoundNames() {
    std::string names;
    for (const char* name : soundNames)
        names += (names.empty() ? "" : ", ") + std::string(name) + ".wa2";
    return "    " + names;
}

forms::texts::Message messageOf(addons::Operation operation, const addons::Failures& failures) {
    return forms::texts::failureMessage(operation, failures);
}

std::wstring textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The text as a screen reader reads it: the field's value, asked through the system's
// accessibility calls.
std::wstring readOut(HWND field) {
    BSTR value = nullptr;
    std::wstring out;
    if (testing::accessibleOf(field)->get_accValue(testing::itself(), &value) == S_OK &&
        value != nullptr)
        out.assign(value, SysStringLen(value));
    SysFreeString(value);
    return out;
}

// An owner window as the selection window is to the message.
struct Owner {
    Owner() {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 100, 567, 566,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~Owner() {
        DestroyWindow(window);
        CoUninitialize();
    }
    HWND window;
};

std::wstring crlf(const std::string& text) {
    std::wstring out;
    for (const wchar_t c : win32::wide(text)) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

const std::string deep =
    "/home/player/.wine-games/drive_c/Sub-Space/zone-a/b-c/d-e/f-g/h-i/j-k/l-m/n-o";

} // namespace

TEST_CASE("the failure message shows its whole text under the title of both programs") {
    const Owner owner;
    const std::string game = "C:\\Program Files\\Nebulorix\\Sub-Space-Zone-Edition\\x-y-z";
    struct Case {
        const char* name;
        forms::texts::Message message;
    };
    const Case cases[] = {
        {"every sound file for one cause",
         messageOf(addons::Operation::Install, allSounds(game, Cause::ReadOnlyFile))},
        {"a long path with many dashes and slashes",
         messageOf(addons::Operation::Uninstall,
                   {copy(deep, "ships.bm2", Cause::ReadOnlyDirectory)})},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            win32::FailureDialog dialog(owner.window, c.message);
            REQUIRE(dialog.window() != nullptr);
            CHECK(win32::utf8(textOf(dialog.window())) ==
                  forms::texts::messageTitle(c.message.title));
            const std::wstring shown = textOf(dialog.text());
            CHECK(shown == crlf(forms::texts::plainText(c.message)));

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
                CAPTURE(win32::utf8(shown.substr(start, 20)));
                REQUIRE(start > 0);
                CHECK(shown[start - 1] != L'-');
                CHECK(shown[start - 1] != L'/');
            }
        }
}

// As the Linux program says it, word for word.
TEST_CASE("many files failing for one reason are said once, with the files under it") {
    const Owner owner;
    const std::string game = "C:\\Games\\SubSpace";
    // The game directory within a sentence, set apart with the blanks beside it.
    const std::string at = "\u2068 " + game + " \u2069";
    struct Case {
        const char* name;
        addons::Failures failures;
        std::string text;
    };
    const Case cases[] = {
        {"a folder at every sound's name", allSounds(game, Cause::FolderInTheWay),
         "Folders in" + at +
             "stand where files of the same names belong: 26 files were not installed.\nMove "
             "those folders elsewhere or rename them, then press Install again.\n" +
             allSoundNames()},
        {"every sound in use by the game", allSounds(game, Cause::InUse),
         "Files in" + at +
             "are in use by another program, the game perhaps: 26 files were not installed.\nEnd "
             "the game and any other program that may have them open, then press Install "
             "again.\n" +
             allSoundNames()},
        {"one reason the system gives for every sound",
         allSounds(game, Cause::Other, 1117,
                   "The request could not be performed because of an "
                   "I/O device error."),
         "In\u2068 " + game +
             "\u2069, 26 files were not installed:\u2068 The request could not be performed "
             "because of an I/O device error\u2069.\n" +
             allSoundNames()},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            win32::FailureDialog dialog(owner.window,
                                        messageOf(addons::Operation::Install, c.failures));
            REQUIRE(dialog.window() != nullptr);
            CHECK(win32::utf8(textOf(dialog.window())) == "Install \u2014 Quelvara");
            CHECK(textOf(dialog.text()) == crlf(c.text));
        }
}

// What a screen reader reads and what the player copies hold the path as it was typed, so that
// a search for it finds it.
TEST_CASE("the failure message is read out and copied with each path as typed") {
    const Owner owner;
    const forms::texts::Message message =
        messageOf(addons::Operation::Install, {copy(deep, "ships.bm2", Cause::ReadOnlyDirectory)});
    win32::FailureDialog dialog(owner.window, message);
    REQUIRE(dialog.window() != nullptr);
    const std::wstring read = readOut(dialog.text());
    CHECK(read == crlf(forms::texts::plainText(message)));
    CHECK(read.find(win32::wide(deep)) != std::wstring::npos);

    SendMessageW(dialog.text(), EM_SETSEL, 0, -1);
    SendMessageW(dialog.text(), WM_COPY, 0, 0);
    std::wstring copied;
    REQUIRE(OpenClipboard(dialog.window()));
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            copied = text;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    CHECK(copied.find(win32::wide(deep)) != std::wstring::npos);
}

// A typed game directory holding a right-to-left override: the line reads on as written, the
// override shown for what it is.
TEST_CASE("a name in the failure message cannot turn the line around") {
    const Owner owner;
    const std::string typed = "C:\\Games\\Sub\u202Egnp.exe";
    win32::FailureDialog dialog(
        owner.window,
        messageOf(addons::Operation::Install, {copy(typed, "bomb1.wa2", Cause::MissingDirectory)}));
    REQUIRE(dialog.window() != nullptr);
    const std::wstring shown = textOf(dialog.text());
    CHECK(shown.find(L'\u202E') == std::wstring::npos);
    CHECK(shown.starts_with(win32::wide("The game directory was not found:\u2068 C:\\Games\\Sub<U+"
                                        "202E>gnp.exe \u2069does not exist.")));
    // The rest of the line runs left to right, as it reads.
    const auto after = static_cast<WPARAM>(shown.find(L" does not exist.") + 1);
    const LRESULT first = SendMessageW(dialog.text(), EM_POSFROMCHAR, after, 0);
    const LRESULT later = SendMessageW(dialog.text(), EM_POSFROMCHAR, after + 4, 0);
    REQUIRE(HIWORD(first) == HIWORD(later));
    CHECK(static_cast<short>(LOWORD(first)) < static_cast<short>(LOWORD(later)));
}

// A message longer than the screen holds takes its share of the screen's height and scrolls the
// rest; the player can make it larger.
TEST_CASE("a long failure message keeps to its share of the screen and can be made larger") {
    const Owner owner;
    addons::Failures failures;
    for (int i = 0; i < 400; ++i)
        failures.push_back(copy("C:\\G" + std::to_string(i), "x.wa2", Cause::Other));
    win32::FailureDialog dialog(owner.window, messageOf(addons::Operation::Install, failures));
    REQUIRE(dialog.window() != nullptr);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT window{};
    GetWindowRect(dialog.window(), &window);
    CHECK(window.left >= work.left);
    CHECK(window.top >= work.top);
    CHECK(window.right <= work.right);
    CHECK(window.bottom <= work.bottom);
    RECT field{};
    GetWindowRect(dialog.text(), &field);
    const int share = (work.bottom - work.top) * 60 / 100;
    CHECK(field.bottom - field.top <= share);
    CHECK(field.bottom - field.top > share / 2);

    SetWindowPos(dialog.window(), nullptr, 0, 0, window.right - window.left + 100,
                 window.bottom - window.top + 100, SWP_NOMOVE | SWP_NOZORDER);
    RECT grown{};
    GetWindowRect(dialog.text(), &grown);
    CHECK(grown.bottom - grown.top == field.bottom - field.top + 100);
}

TEST_CASE("Enter closes the failure message and gives its window the keyboard back") {
    const Owner owner;
    win32::FailureDialog dialog(
        owner.window,
        messageOf(addons::Operation::Install, allSounds("C:\\Games", Cause::ReadOnlyFile)));
    CHECK(IsWindowEnabled(owner.window) != FALSE);
    PostMessageW(dialog.ok(), WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(dialog.ok(), WM_KEYUP, VK_RETURN, 0);
    dialog.run();
    CHECK(IsWindowVisible(dialog.window()) == FALSE);
    CHECK(IsWindowEnabled(owner.window) != FALSE);
}
