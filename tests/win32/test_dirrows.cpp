// The directory list's rows and path texts, worked out from Windows paths: the path the list
// reports ends in a backslash only at the top of a drive, and every row opens the directory it
// shows.

#include "win32/dirrows.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using quelvara::platform::Subdirectory;
using namespace quelvara::win32;

TEST_CASE("the list's path has a closing backslash only at the top of a drive") {
    struct Case {
        const char* directory;
        const char* path;
    };
    for (const Case c : {
             Case{"C:\\", "C:\\"},
             Case{"c:", "c:\\"},
             Case{"C:\\Games", "C:\\Games"},
             Case{"C:\\Games\\", "C:\\Games"},
             Case{"C:/Games//SubSpace/", "C:\\Games\\SubSpace"},
             Case{"\\\\server\\share", "\\\\server\\share\\"},
             Case{"\\\\server\\share\\Games\\", "\\\\server\\share\\Games"},
         }) {
        CAPTURE(c.directory);
        CHECK(listPath(c.directory) == c.path);
    }
}

TEST_CASE("the top of a drive") {
    struct Case {
        const char* path;
        const char* top;
    };
    for (const Case c : {
             Case{"C:\\Games\\SubSpace", "C:\\"},
             Case{"z:", "z:\\"},
             Case{"\\\\server\\share\\Games", "\\\\server\\share\\"},
             Case{"\\\\server", ""}, // a server alone is no drive
             Case{"Games\\SubSpace", ""},
             Case{"1:\\Games", ""},
         }) {
        CAPTURE(c.path);
        CHECK(driveTop(c.path) == c.top);
    }
}

namespace {

struct Row {
    std::string text, path;
    int depth;
    bool open;
    friend bool operator==(const Row&, const Row&) = default;
};

std::vector<Row> rows(const char* directory, const std::vector<Subdirectory>& subdirectories) {
    std::vector<Row> out;
    for (const DirRow& r : directoryRows(directory, subdirectories))
        out.push_back({r.text, r.path, r.depth, r.open});
    return out;
}

} // namespace

TEST_CASE("rows run from the top of the drive down to the open directory, then into it") {
    const std::vector<Subdirectory> subdirectories = {{"Maps", "Maps"}, {"Zones", "Zones"}};
    CHECK(rows("C:\\Games\\SubSpace", subdirectories) ==
          std::vector<Row>{
              {"C:\\", "C:\\", 0, true},
              {"Games", "C:\\Games", 1, true},
              {"SubSpace", "C:\\Games\\SubSpace", 2, true},
              {"Maps", "C:\\Games\\SubSpace\\Maps", 3, false},
              {"Zones", "C:\\Games\\SubSpace\\Zones", 3, false},
          });
}

// At the top the open directory's path already ends in its backslash; the rows below it must not
// gain a second one.
TEST_CASE("rows at the top of a drive and of a share") {
    CHECK(rows("D:\\", {{"Games", "Games"}}) == std::vector<Row>{
                                                    {"D:\\", "D:\\", 0, true},
                                                    {"Games", "D:\\Games", 1, false},
                                                });
    CHECK(rows("\\\\server\\share\\Games", {{"SubSpace", "SubSpace"}}) ==
          std::vector<Row>{
              {"\\\\server\\share\\", "\\\\server\\share\\", 0, true},
              {"Games", "\\\\server\\share\\Games", 1, true},
              {"SubSpace", "\\\\server\\share\\Games\\SubSpace", 2, false},
          });
}

TEST_CASE("a subdirectory shows its display name and opens by its name on disk") {
    const auto r =
        rows("C:\\Jeux", {{"\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9"}, {"a\xFF", "a\xEF\xBF\xBD"}});
    REQUIRE(r.size() == 4);
    CHECK(r[2] == Row{"\xC3\x89t\xC3\xA9", "C:\\Jeux\\\xC3\x89t\xC3\xA9", 2, false});
    CHECK(r[3] == Row{"a\xEF\xBF\xBD", "C:\\Jeux\\a\xFF", 2, false});
}
