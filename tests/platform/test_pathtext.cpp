// Path texts in the game's form, taken apart before anything is looked up: the same on every
// system.

#include "platform/pathmap.h"
#include "platform/utf8.h"
#ifdef _WIN32
#include "platform/directories.h"
#include "platform/systemfiles.h"
#include "platform/windowspaths.h"
#endif

#include "support/listed.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace quelvara::platform;
using quelvara::testing::listed;
using Kind = PathText::Kind;

TEST_CASE("path texts are taken apart") {
    struct Case {
        const char* name;
        std::string text;
        Kind kind;
        char drive;
        std::vector<std::string> names;
        bool error;
    };
    std::string longPath;
    while (longPath.size() < 5000)
        longPath += "\\aaaaaaaaa";
    const Case cases[] = {
        {"drive path",
         "C:\\Games\\SubSpace\\disp.bm2",
         Kind::Drive,
         'c',
         {"Games", "SubSpace", "disp.bm2"},
         false},
        {"small letter, slash", "c:/x", Kind::Drive, 'c', {"x"}, false},
        {"letter alone", "C:", Kind::Drive, 'c', {}, false},
        {"drive root joined", "C:\\\\x", Kind::Drive, 'c', {"x"}, false},
        {"letter without separator", "D:x", Kind::Drive, 'd', {"x"}, false},
        {"digit is no drive", "1:\\x", Kind::Relative, '\0', {"1:", "x"}, false},
        {"posix directory and literal",
         "/home/p/.wine/drive_c/SubSpace\\disp.bm2",
         Kind::Absolute,
         '\0',
         {"home", "p", ".wine", "drive_c", "SubSpace", "disp.bm2"},
         false},
        {"empty base and literal", "\\disp.bm2", Kind::Absolute, '\0', {"disp.bm2"}, false},
        {"empty", "", Kind::Relative, '\0', {}, false},
        {"prompt and literal",
         "Your Subspace Path . .\\disp.bm2",
         Kind::Relative,
         '\0',
         {"Your Subspace Path . .", "disp.bm2"},
         false},
        {"runs and mixed separators", "a\\\\//b\\/", Kind::Relative, '\0', {"a", "b"}, false},
        {"dot names kept", "..\\a\\.\\b", Kind::Relative, '\0', {"..", "a", ".", "b"}, false},
        {"blanks kept", " x \\ y", Kind::Relative, '\0', {" x ", " y"}, false},
        {"home alone", "~", Kind::Home, '\0', {}, false},
        {"home, then names", "~/Games\\SubSpace", Kind::Home, '\0', {"Games", "SubSpace"}, false},
        {"home, backslash", "~\\x", Kind::Home, '\0', {"x"}, false},
        {"tilde starting a name", "~x\\y", Kind::Relative, '\0', {"~x", "y"}, false},
        {"tilde as a later name", "a\\~", Kind::Relative, '\0', {"a", "~"}, false},
        {"NUL", std::string("C:\\a\0b", 6), Kind::Relative, '\0', {}, true},
        {"longest name",
         std::string(255, 'n'),
         Kind::Relative,
         '\0',
         {std::string(255, 'n')},
         false},
        {"name too long", std::string(256, 'n'), Kind::Relative, '\0', {}, true},
        // The limits are on the name on disk, which a carried byte's three bytes stand for.
        {"longest name, of carried bytes",
         utf8::pathText(std::string(255, '\xE9')),
         Kind::Relative,
         '\0',
         {utf8::pathText(std::string(255, '\xE9'))},
         false},
        {"name too long, of carried bytes",
         utf8::pathText(std::string(256, '\xE9')),
         Kind::Relative,
         '\0',
         {},
         true},
        {"path too long", longPath, Kind::Relative, '\0', {}, true},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const ParsedPath parsed = parsePath(c.text);
            CHECK(parsed.error.has_value() == c.error);
            if (parsed.error || c.error)
                continue;
            CHECK(parsed.path.kind == c.kind);
            CHECK(parsed.path.drive == c.drive);
            CHECK(listed(parsed.path.components) == listed(c.names));
        }
}

// The one coder between 16-bit units (the system's on Windows, the toolkit's) and the program's
// UTF-8: every sequence of units comes back exactly, a lone surrogate in its three-byte form.
TEST_CASE("units and UTF-8, one way and back") {
    struct Case {
        const char* name;
        std::u16string units;
        std::string text;
    };
    const Case cases[] = {
        {"ASCII and Latin-1", u"Jeux \u00e9", "Jeux \xC3\xA9"},
        {"a private character", u"g\uEFE9", "g\xEE\xBF\xA9"},
        {"a pair: one character of four bytes", u"\U0001F680", "\xF0\x9F\x9A\x80"},
        {"a lone low surrogate", u"x\xDCE9y", "x\xED\xB3\xA9y"},
        {"a lone high surrogate at the end", u"x\xD800", "x\xED\xA0\x80"},
        {"a lone high surrogate before a letter", u"\xDBFFz", "\xED\xAF\xBFz"},
        {"low then high: two lone ones", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
        {"the edges of the carried bytes", u"\xDC80\xDCFF\xDC5C",
         "\xED\xB2\x80\xED\xB3\xBF\xED\xB1\x9C"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            CHECK(utf8::fromUtf16(std::u16string_view(c.units)) == c.text);
            CHECK(utf8::toUtf16<char16_t>(c.text) == c.units);
#ifdef _WIN32
            // The system's texts, through the platform layer's one converter.
            const std::wstring units(c.units.begin(), c.units.end());
            CHECK(windows::utf8(units) == c.text);
            CHECK(windows::wide(c.text) == units);
#endif
        }
}

// What is not UTF-8 and was not made from units becomes U+FFFD, byte by byte; a high and a low
// surrogate each in its own three-byte form are no second spelling of the character they make.
TEST_CASE("text that no units make") {
    struct Case {
        const char* name;
        std::string text;
        std::u16string units;
    };
    const Case cases[] = {
        {"a byte that starts nothing", "a\xFF", u"a\uFFFD"},
        {"a character cut short", "\xC3", u"\uFFFD"},
        {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"a pair in three-byte forms", "\xED\xA0\xBD\xED\xBA\x80", u"\uFFFD\uFFFD\uFFFD\xDE80"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            CHECK(utf8::toUtf16<char16_t>(c.text) == c.units);
        }
}

// A name on disk as a path text and back: only a byte that is not UTF-8 and a backslash are
// carried, each as U+DC00 plus the byte; every valid character, private ones included, is
// itself; and a text reads back as the one name it was made from.
TEST_CASE("names on disk as path texts") {
    struct Case {
        const char* name;
        std::string native;
        std::string text;
    };
    const Case cases[] = {
        {"plain", "/games/SubSpace", "/games/SubSpace"},
        {"a backslash", "squad\\pack", "squad\xED\xB1\x9Cpack"},
        {"the byte 0x80, the lowest carried", "p\x80", "p\xED\xB2\x80"},
        {"the byte 0xFF, the highest carried", "p\xFF", "p\xED\xB3\xBF"},
        {"a Latin-1 letter", "Jeux\xE9", "Jeux\xED\xB3\xA9"},
        {"a private character is itself", "pk\xEE\xBF\xA9", "pk\xEE\xBF\xA9"},
        {"private characters that end in carried bytes", "\xEE\xBD\x9C\xEE\xBE\x80\xEE\xBF\xBF",
         "\xEE\xBD\x9C\xEE\xBE\x80\xEE\xBF\xBF"},
        {"a lone surrogate's bytes, each carried", "s\xED\xB2\x80",
         "s\xED\xB3\xAD\xED\xB2\xB2\xED\xB2\x80"},
        {"a character cut short at the end", "a\xC3", "a\xED\xB3\x83"},
        {"valid UTF-8 of every length", "\x7F\xC3\xA9\xE6\xB8\xB8\xF0\x9F\x9A\x80",
         "\x7F\xC3\xA9\xE6\xB8\xB8\xF0\x9F\x9A\x80"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            CHECK(utf8::pathText(c.native) == c.text);
            CHECK(utf8::nativeName(c.text) == c.native);
        }
}

// Only the forms of U+DC5C and U+DC80 to U+DCFF stand for a byte; the forms beside them, and
// bytes of no form, are read as they stand.
TEST_CASE("path texts that carry no byte") {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"U+DC7F, below the carried bytes", "\xED\xB1\xBF"},
        {"U+DC5B, beside the backslash's", "\xED\xB1\x9B"},
        {"U+DD00, above the carried bytes", "\xED\xB4\x80"},
        {"a high surrogate", "\xED\xA0\x80"},
        {"a form cut short", "\xED\xB2"},
        {"U+D7FF, a valid character", "\xED\x9F\xBF"},
        {"bytes of no form", "\xFF\xFE"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            CHECK(utf8::nativeName(c.text) == c.text);
        }
}

#ifdef _WIN32
// A name on a Windows volume may hold a lone surrogate, which the system's own conversion would
// turn into U+FFFD: the directory list's text of it leads to that directory and no other.
TEST_CASE("a Windows directory whose name holds a lone surrogate") {
    wchar_t base[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, base);
    const std::wstring top =
        std::wstring(base) + L"quelvara-surrogate-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring own = top + L"\\x\xDCE9", twin = top + L"\\x\xFFFD";
    REQUIRE(CreateDirectoryW(top.c_str(), nullptr));
    // Wine keeps no such name (its names are the Unix ones, in UTF-8): the converter's cases
    // above are what holds there.
    if (!CreateDirectoryW(own.c_str(), nullptr)) {
        const DWORD code = GetLastError();
        MESSAGE("skipped: the volume keeps no name holding a lone surrogate (error " << code
                                                                                     << ")");
        RemoveDirectoryW(top.c_str());
        return;
    }
    REQUIRE(CreateDirectoryW(twin.c_str(), nullptr));
    {
        const HANDLE source = CreateFileW((top + L"\\Disp.bm2").c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, 0, nullptr);
        REQUIRE(source != INVALID_HANDLE_VALUE);
        CloseHandle(source);
    }
    const std::string directory = windows::utf8(top);
    const Listing listing = listSubdirectories(directory);
    std::string row;
    for (const Subdirectory& entry : listing.entries)
        if (windows::wide(entry.name) == L"x\xDCE9")
            row = directory + "\\" + entry.name;
    CHECK(!row.empty());
    SystemFileServices files;
    const auto copied = files.copyFile(directory + "\\Disp.bm2", row + "\\gun1.wa2");
    CHECK(!copied);
    const bool inOwn = GetFileAttributesW((own + L"\\gun1.wa2").c_str()) != INVALID_FILE_ATTRIBUTES;
    const bool inTwin =
        GetFileAttributesW((twin + L"\\gun1.wa2").c_str()) != INVALID_FILE_ATTRIBUTES;
    CHECK(inOwn);
    CHECK(!inTwin);
    for (const std::wstring& file :
         {own + L"\\gun1.wa2", twin + L"\\gun1.wa2", top + L"\\Disp.bm2"})
        DeleteFileW(file.c_str());
    for (const std::wstring& dir : {own, twin, top})
        RemoveDirectoryW(dir.c_str());
}
#endif
