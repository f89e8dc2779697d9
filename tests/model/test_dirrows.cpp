// The directory list's rows and path texts, worked out from Windows and POSIX paths: the path
// the list reports ends in a separator only at the top of a drive, and every row opens the
// directory it shows.

#include "model/dirrows.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using quelvara::platform::Subdirectory;
using namespace quelvara::model;

namespace {

// What the Windows program reports and shows for a directory.
std::string listPath(const char* directory) {
    return listedPath(windowsTop(directory), directory, '\\');
}

} // namespace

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
        CHECK(windowsTop(c.path) == c.top);
    }
}

namespace {

struct Row {
    std::string text, path;
    int depth;
    bool open;
    friend bool operator==(const Row&, const Row&) = default;
};

std::vector<Row> rowsOf(const std::vector<DirRow>& shown) {
    std::vector<Row> out;
    out.reserve(shown.size());
    for (const DirRow& r : shown)
        out.push_back({r.text, r.path, r.depth, r.open});
    return out;
}

std::vector<Row> rows(const char* directory, const std::vector<Subdirectory>& subdirectories) {
    return rowsOf(directoryRows(windowsTop(directory), directory, subdirectories, '\\'));
}

std::vector<Row> posixRows(const char* root, const char* directory,
                           const std::vector<Subdirectory>& subdirectories) {
    return rowsOf(directoryRows(posixTop(root, directory), directory, subdirectories, '/'));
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

TEST_CASE("rows of a POSIX directory, from its drive's root or from /") {
    CHECK(posixRows("/home/ann", "/home/ann/Jeux 游戏", {{"SubSpace", "SubSpace"}}) ==
          std::vector<Row>{
              {"/home/ann/", "/home/ann/", 0, true},
              {"Jeux 游戏", "/home/ann/Jeux 游戏", 1, true},
              {"SubSpace", "/home/ann/Jeux 游戏/SubSpace", 2, false},
          });
    // A directory outside the drive's root is shown from the top of the file system; a
    // backslash is part of a POSIX name.
    CHECK(posixRows("/home/ann", "/srv/a\\b", {}) == std::vector<Row>{
                                                         {"/", "/", 0, true},
                                                         {"srv", "/srv", 1, true},
                                                         {"a\\b", "/srv/a\\b", 2, true},
                                                     });
    CHECK(posixRows("/", "/", {{"srv", "srv"}}) == std::vector<Row>{
                                                       {"/", "/", 0, true},
                                                       {"srv", "/srv", 1, false},
                                                   });
    // The root itself: the rows below it gain no second separator.
    CHECK(posixRows("/home/ann/", "/home/ann", {{"x", "x"}}) ==
          std::vector<Row>{{"/home/ann/", "/home/ann/", 0, true}, {"x", "/home/ann/x", 1, false}});
}

TEST_CASE("a POSIX list's path has a closing separator only at the top of its drive") {
    struct Case {
        const char* root;
        const char* directory;
        const char* path;
    };
    for (const Case c : {
             Case{"/home/ann", "/home/ann", "/home/ann/"},
             Case{"/home/ann", "/home/ann/Jeux 游戏", "/home/ann/Jeux 游戏"},
             Case{"/home/ann", "/home/annex", "/home/annex"}, // not below the root
             Case{"/", "/", "/"},
             Case{"/", "/srv", "/srv"},
         }) {
        CAPTURE(c.directory);
        CHECK(listedPath(posixTop(c.root, c.directory), c.directory, '/') == c.path);
    }
}
