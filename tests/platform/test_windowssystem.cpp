// The drive list, the directory list and the process's directories on Windows: Windows texts
// throughout ("C:\Games"), names beyond ASCII intact, sorted by the one name rule.

#include "platform/directories.h"
#include "platform/drives.h"
#include "platform/process.h"

#include "support/listed.h"
#include "windowsfixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace quelvara::platform;
using quelvara::testing::listed;

namespace {

// Back to the working directory the test found, however the test ends.
struct WorkingDirectory {
    wchar_t saved[MAX_PATH + 1] = {};
    WorkingDirectory() { GetCurrentDirectoryW(MAX_PATH + 1, saved); }
    ~WorkingDirectory() { SetCurrentDirectoryW(saved); }
};

bool wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace

TEST_CASE("the drive list: the system's drive letters with their labels") {
    const std::vector<Drive> drives = systemDrives();
    std::vector<std::string> roots;
    for (const Drive& d : drives) {
        CAPTURE(d.label);
        REQUIRE(d.root.size() == 3);
        CHECK(d.root[0] >= 'A');
        CHECK(d.root[0] <= 'Z');
        CHECK(d.root.substr(1) == ":\\");
        // "c:" or "c: [label]".
        CHECK(d.label.substr(0, 2) == std::string(1, static_cast<char>(d.root[0] + 32)) + ":");
        CHECK((d.label.size() == 2 || (d.label.substr(2, 2) == " [" && d.label.back() == ']')));
        roots.push_back(d.root);
    }
    std::vector<std::string> system;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i)
        if (mask & (1u << i))
            system.push_back(std::string(1, static_cast<char>('A' + i)) + ":\\");
    CHECK(listed(roots) == listed(system));
}

// Wine reads a drive's label from the file .windows-label at its top, once per server: the test
// command writes one for C: before the prefix starts.
TEST_CASE("a drive's label as the drive list shows it") {
    const HANDLE in = CreateFileW(L"C:\\.windows-label", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!wine() || in == INVALID_HANDLE_VALUE) {
        MESSAGE("skipped: no label given to drive C: (scripts/test.sh gives one under Wine)");
        if (in != INVALID_HANDLE_VALUE)
            CloseHandle(in);
        return;
    }
    char buffer[256];
    DWORD got = 0;
    ReadFile(in, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(in);
    std::string label(buffer, got);
    while (!label.empty() && (label.back() == '\n' || label.back() == '\r'))
        label.pop_back();
    std::string shown;
    for (const Drive& d : systemDrives())
        if (d.root == "C:\\")
            shown = d.label;
    CHECK(shown == "c: [" + label + "]");
}

TEST_CASE("the drive a directory lies on") {
    struct Case {
        const char* name;
        std::string directory;
        int drive; // -1: none
    };
    const Case cases[] = {
        {"top of a drive", "C:\\", 0},  {"in a drive", "C:\\Games\\SubSpace", 0},
        {"small letter", "z:\\tmp", 1}, {"a drive that is not in the list", "D:\\x", -1},
        {"relative", "Games", -1},      {"empty", "", -1},
    };
    const std::vector<Drive> drives{{"c: [System]", "C:\\"}, {"z:", "Z:\\"}};
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const std::optional<std::size_t> found = driveOf(drives, c.directory);
            CHECK((found ? static_cast<int>(*found) : -1) == c.drive);
        }
}

// A leading dot hides nothing on Windows: ".vorna" is listed like any other directory.
TEST_CASE("subdirectories, by the name rule, names beyond ASCII intact") {
    for (const std::string& top : testTops())
        SUBCASE(top.c_str()) {
            WindowsTree tree(top);
            for (const std::string name : {"beta", "Alpha", "\xc3\x89t\xc3\xa9", "\xd0\x94\xd0\xb8",
                                           "alpha2", ".vorna", "Zeta"})
                tree.directory(name);
            tree.file("file.txt");
            tree.directory("Alpha\\inner");
            const Listing listing = listSubdirectories(tree.root());
            CHECK_FALSE(listing.error);
            std::vector<std::string> names;
            for (const Subdirectory& s : listing.entries) {
                names.push_back(s.name);
                CHECK(s.display == s.name);
            }
            CHECK(listed(names) == ".vorna | Alpha | alpha2 | beta | Zeta | \xc3\x89t\xc3\xa9 | "
                                   "\xd0\x94\xd0\xb8");

            // The non-ASCII directory opens by its name.
            const Listing inner = listSubdirectories(tree.at("\xc3\x89t\xc3\xa9"));
            CHECK_FALSE(inner.error);
            CHECK(inner.entries.empty());
            CHECK(listSubdirectories(tree.at("Alpha")).entries.size() == 1);
        }
}

// Names the classic path rules would change: each opens as itself. A name with a backslash (a
// Unix directory under Wine) cannot be reached by any Windows path, so it is not offered.
TEST_CASE("subdirectories whose names no plain path keeps") {
    for (const std::string& top : testTops())
        SUBCASE(top.c_str()) {
            WindowsTree tree(top);
            tree.directory("td");
            tree.directory("a");
            tree.directory("a\\b");
            for (const std::string name : {"td.", "tb "})
                REQUIRE(CreateDirectoryW(forLongPath(tree.at(name)).c_str(), nullptr));
            REQUIRE(CreateDirectoryW(forLongPath(tree.at("td.\\inner")).c_str(), nullptr));
            const bool unix = unixShell("mkdir " + tree.unix() + "/'a\\b'");
            const Listing listing = listSubdirectories(tree.root());
            std::vector<std::string> names;
            for (const Subdirectory& s : listing.entries)
                names.push_back("[" + s.name + "]");
            CHECK(listed(names) == "[a] | [tb ] | [td] | [td.]");
            CHECK(listSubdirectories(tree.at("td")).entries.empty());
            CHECK(listSubdirectories(tree.at("td.")).entries.size() == 1);
            if (!unix)
                MESSAGE("no Unix side: no name with a backslash made");
        }
}

TEST_CASE("a directory that cannot be listed is named in the error") {
    WindowsTree tree(testTops().front());
    const Listing listing = listSubdirectories(tree.at("missing"));
    REQUIRE(listing.error);
    CHECK(listing.error->find(tree.at("missing")) != std::string::npos);
    CHECK(validUtf8(*listing.error));
}

TEST_CASE("plain Windows paths") {
    WindowsTree tree(testTops().front());
    const WorkingDirectory back; // given back before the tree goes, so that it can go
    const std::string ete = "\xc3\x89t\xc3\xa9";
    tree.directory(ete);
    REQUIRE(SetCurrentDirectoryW(wideText(tree.at(ete)).c_str()));
    const std::string here = tree.at(ete);
    const std::string drive = here.substr(0, 2);
    struct Case {
        const char* name;
        std::string path;
        std::string plain;
    };
    const Case cases[] = {
        {"plain already", "C:\\Games\\SubSpace", "C:\\Games\\SubSpace"},
        {"dot-dot", "C:\\Games\\..\\x", "C:\\x"},
        {"dot and doubled separators", "C:\\Games\\.\\\\SubSpace\\", "C:\\Games\\SubSpace"},
        {"forward slashes", "C:/Games/SubSpace", "C:\\Games\\SubSpace"},
        {"the top of a drive keeps its backslash", "C:\\", "C:\\"},
        {"a letter alone is the top of the drive", "D:", "D:\\"},
        {"dot-dot above the top", "C:\\..\\..", "C:\\"},
        {"relative", "sub\\x", here + "\\sub\\x"},
        {"relative, dot-dot", "..\\" + ete, here},
        {"empty: the working directory", "", here},
        {"a separator first: the top of the working directory's drive", "\\Games",
         drive + "\\Games"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            CHECK(normalPath(c.path) == c.plain);
        }
}

TEST_CASE("the program's and the working directory as Windows texts") {
    const std::string program = programDirectory();
    CHECK(program.find('/') == std::string::npos);
    CHECK(program.substr(1, 2) == ":\\");
    CHECK(GetFileAttributesW(wideText(program + "\\windowssystem_tests.exe").c_str()) !=
          INVALID_FILE_ATTRIBUTES);

    WindowsTree tree(testTops().front());
    const WorkingDirectory back;
    const std::string ete = "\xc3\x89t\xc3\xa9";
    tree.directory(ete);
    REQUIRE(SetCurrentDirectoryW(wideText(tree.at(ete)).c_str()));
    CHECK(workingDirectory() == tree.at(ete));
}
