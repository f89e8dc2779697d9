// Path texts in the game's form, taken apart before anything is looked up: the same on every
// system.

#include "platform/pathmap.h"

#include "support/listed.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace quelvara::platform;
using quelvara::testing::listed;
using Kind = PathText::Kind;

TEST_CASE("path texts are taken apart") {
    struct Case {
        const char* name;
        std::string text;
        Kind kind;
        // The letter in small form whatever the text had, and '\0' for every kind but Drive.
        char drive;
        std::vector<std::string> names;
        // Where this is true, the kind, drive and names of the row are fillers that are not
        // compared.
        bool error;
    };
    // Each round adds ten bytes, so the loop stops at exactly 5000 after 500 rounds. Every name is
    // only nine bytes long, far below the limit for a name, so the error can come only from the
    // length of the whole.
    std::string longPath;
    while (longPath.size() < 5000)
        longPath += "\\aaaaaaaaa";
    // Dot names stay in the list because nothing is looked up yet: what ".." leads to is settled
    // later. Blanks and dots inside a name stay as well, so the prompt text remains one name. A
    // name of 255 bytes passes and one of 256 is an error. The NUL row gives its length, 6, since
    // otherwise the string would end at the NUL and become the valid "C:\a".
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
        {"path too long", longPath, Kind::Relative, '\0', {}, true},
    };
    // doctest tells the subcases of one loop apart by their names, so a new row needs a name no
    // other row has, or it would not run.
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const ParsedPath parsed = parsePath(c.text);
            // Compared before the skip below, so that an unexpected error and a missing one are
            // both reported. After either, there is no path worth comparing.
            CHECK(parsed.error.has_value() == c.error);
            if (parsed.error || c.error)
                continue;
            CHECK(parsed.path.kind == c.kind);
            CHECK(parsed.path.drive == c.drive);
            // Both lists are joined into one text, so a failure shows all the names side by side.
            CHECK(listed(parsed.path.components) == listed(c.names));
        }
}
