// Path texts in the game's form reaching real files in a small tree: names regardless of letter
// case, drive letters through a Wine prefix of its own.

#include "platform/posixpaths.h"
#include "platform/process.h"

#include "fixture.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace quelvara::platform;
using Outcome = Resolution::Outcome;

namespace {

std::string canonical(const std::string& path) {
    return std::filesystem::weakly_canonical(path).string();
}

std::string withRoot(std::string text, const Tree& tree) {
    for (std::size_t at; (at = text.find("{root}")) != std::string::npos;)
        text.replace(at, 6, tree.root());
    return text;
}

// game/            a directory with several spellings of one name and names in other scripts
// prefix/          a Wine prefix whose c: leads to drive_c, d: nowhere and f: to a file
struct Disk : Tree {
    Disk() {
        directory("game");
        for (const char* name : {"Prizes.bm2", "prizes.bm2", "PRIZES.bm2", "pRIZES.BM2", "DISP.BM2",
                                 "\xc3\x89t\xc3\xa9.bm2", "\xc3\x84rger.wa2", "\xe4\xb8\xad.bmp"})
            file(std::string("game/") + name);
        directory("game/Sub");
        file("game/Sub/x");
        link("game/loop", "loop");
        directory("prefix");
        directory("prefix/dosdevices");
        directory("prefix/drive_c");
        directory("prefix/drive_c/Games");
        directory("prefix/drive_c/Games/SubSpace");
        file("prefix/drive_c/Games/SubSpace/disp.bm2");
        file("prefix/marker");
        link("prefix/dosdevices/c:", "../drive_c");
        link("prefix/dosdevices/d:", "../nowhere");
        link("prefix/dosdevices/f:", "../marker");
    }
    MappingContext context() const { return {root(), at("prefix")}; }
};

} // namespace

// Which entry a text reaches; `expected` is relative to the tree, and drive_c is reached
// through the prefix's link.
TEST_CASE("texts resolve on disk") {
    struct Case {
        const char* name;
        std::string text;
        Outcome outcome;
        std::string expected;
    };
    const Case cases[] = {
        {"exact spelling wins", "game\\prizes.bm2", Outcome::Found, "game/prizes.bm2"},
        {"exact spelling wins, capital", "game\\Prizes.bm2", Outcome::Found, "game/Prizes.bm2"},
        // Its every letter in the other case is there too: the name itself all the same.
        {"exact spelling wins beside its opposite", "game\\pRIZES.BM2", Outcome::Found,
         "game/pRIZES.BM2"},
        {"several variants: smallest in byte order", "game\\PRIZES.BM2", Outcome::Found,
         "game/PRIZES.bm2"},
        {"one variant reused", "game\\disp.bm2", Outcome::Found, "game/DISP.BM2"},
        {"new name as given", "game\\New.bm2", Outcome::Absent, "game/New.bm2"},
        {"directories regardless of case", "GAME/sub\\X", Outcome::Found, "game/Sub/x"},
        {"\xc3\xa9 finds \xc3\x89", "game\\\xc3\xa9t\xc3\xa9.BM2", Outcome::Found,
         "game/\xc3\x89t\xc3\xa9.bm2"},
        {"\xc3\xa4 finds \xc3\x84", "game\\\xc3\xa4RGER.wa2", Outcome::Found,
         "game/\xc3\x84rger.wa2"},
        {"CJK with other case of extension", "game\\\xe4\xb8\xad.BMP", Outcome::Found,
         "game/\xe4\xb8\xad.bmp"},
        {"trailing blank is another directory", "game \\disp.bm2", Outcome::MissingDirectory,
         "game "},
        {"file on the way", "game\\disp.bm2\\x", Outcome::MissingDirectory, "game/DISP.BM2"},
        {"missing directory", "nogame\\disp.bm2", Outcome::MissingDirectory, "nogame"},
        {"prompt as game directory", "Your Subspace Path . .\\disp.bm2", Outcome::MissingDirectory,
         "Your Subspace Path . ."},
        {"empty: the working directory", "", Outcome::Directory, ""},
        {"dot at the end", "game\\.", Outcome::Directory, "game"},
        {"dot-dot in the middle", "game\\Sub\\..\\DISP.bm2", Outcome::Found, "game/DISP.BM2"},
        {"drive letter", "C:\\Games\\SubSpace\\DISP.bm2", Outcome::Found,
         "prefix/drive_c/Games/SubSpace/disp.bm2"},
        {"drive letter, small, slashes, case", "c:/games//subspace\\", Outcome::Found,
         "prefix/drive_c/Games/SubSpace"},
        {"drive root joined with literal", "C:\\\\Games", Outcome::Found, "prefix/drive_c/Games"},
        {"drive alone", "C:", Outcome::Directory, "prefix/drive_c"},
        // Under Windows' rules ".." at a drive's top stays there, whatever lies above drive_c.
        {"dot-dot at a drive's top", "C:\\..\\Games\\SubSpace\\disp.bm2", Outcome::Found,
         "prefix/drive_c/Games/SubSpace/disp.bm2"},
        {"dot-dot twice at a drive's top", "C:\\..\\..\\MARKER", Outcome::Absent,
         "prefix/drive_c/MARKER"},
        {"dot-dot back to a drive's top and past it", "c:\\Games\\..\\..\\games", Outcome::Found,
         "prefix/drive_c/Games"},
        {"dot-dot of a name that is not there", "C:\\Nothing\\..\\Games", Outcome::Found,
         "prefix/drive_c/Games"},
        {"drive leading nowhere", "D:\\x", Outcome::MissingDirectory, "prefix/dosdevices/d:"},
        {"drive alone, leading nowhere", "D:", Outcome::MissingDirectory, "prefix/dosdevices/d:"},
        {"drive alone, leading to a file", "F:", Outcome::MissingDirectory, "prefix/marker"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const Disk disk;
            NameFinder finder;
            const Resolution r = resolve(c.text, disk.context(), finder);
            CHECK(r.outcome == c.outcome);
            CHECK(canonical(r.native) == canonical(disk.at(c.expected)));
        }
}

TEST_CASE("texts that cannot be mapped") {
    struct Case {
        const char* name;
        std::string text;
        bool withPrefix;
        std::string error; // {root} stands for the tree
    };
    const Case cases[] = {
        {"unmapped letter", "Q:\\Games\\disp.bm2", true,
         "drive Q: has no mapping in the Wine prefix {root}/prefix"},
        {"no prefix at all", "c:\\x", false, "drive C: has no mapping: no Wine prefix is known"},
        {"link circle on the way", "game\\loop\\x", true,
         "{root}/game/loop: Too many levels of symbolic links"},
        {"NUL", std::string("game\\a\0b", 8), true, "the path holds a NUL character"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const Disk disk;
            MappingContext context = disk.context();
            if (!c.withPrefix)
                context.winePrefix.clear();
            NameFinder finder;
            const Resolution r = resolve(c.text, context, finder);
            CHECK(r.outcome == Outcome::Failed);
            CHECK(r.error == withRoot(c.error, disk));
        }
}

// A leading "~" is the home directory, as the drive list's "~ (home)" is; where no home is
// known it is a directory of that name, as any other name.
TEST_CASE("a leading ~ starts in the home directory") {
    struct Case {
        const char* name;
        std::string text;
        bool withHome;
        Outcome outcome;
        std::string expected;
    };
    const Case cases[] = {
        {"home, names regardless of case", "~/games\\subspace\\DISP.bm2", true, Outcome::Found,
         "prefix/drive_c/Games/SubSpace/disp.bm2"},
        {"home alone", "~", true, Outcome::Directory, "prefix/drive_c"},
        {"tilde starting a name is a name", "~Games", true, Outcome::Absent, "~Games"},
        {"no home known", "~\\Games", false, Outcome::MissingDirectory, "~"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const Disk disk;
            MappingContext context = disk.context();
            if (c.withHome)
                context.homeDirectory = disk.at("prefix/drive_c");
            NameFinder finder;
            const Resolution r = resolve(c.text, context, finder);
            CHECK(r.outcome == c.outcome);
            CHECK(canonical(r.native) == canonical(disk.at(c.expected)));
        }
}

// A relative text climbs out of the working directory as the system would.
TEST_CASE("a relative text above the working directory") {
    const Disk disk;
    NameFinder finder;
    const MappingContext inGame{disk.at("game/Sub"), {}};
    const Resolution r = resolve("..\\..\\game\\disp.bm2", inGame, finder);
    CHECK(r.outcome == Outcome::Found);
    CHECK(canonical(r.native) == canonical(disk.at("game/DISP.BM2")));
}

// An empty WINEPREFIX counts as none, as it does for Wine.
TEST_CASE("the Wine prefix from the environment") {
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> prefix = saved("WINEPREFIX"), home = saved("HOME");
    setenv("WINEPREFIX", "/srv/games/prefix", 1);
    setenv("HOME", "/home/p", 1);
    const std::string set = winePrefix();
    setenv("WINEPREFIX", "", 1);
    const std::string empty = winePrefix();
    prefix ? setenv("WINEPREFIX", prefix->c_str(), 1) : unsetenv("WINEPREFIX");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
    CHECK(set == "/srv/games/prefix");
    CHECK(empty == "/home/p/.wine");
}
