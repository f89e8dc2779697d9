// The pack check: every catalogue file looked for as the program looks for it (any letter case,
// by the name rule), each kind of trouble named once for the right file, a near miss and a file
// in the wrong folder told as one finding, the folders' other entries reported as left out,
// names shown so that blanks and invisible characters can be seen, with the system's own
// separator, and an exit status that stops a release only for what a player would miss.

#include "tools/packcheck.h"

#include "addons/catalogue.h"
#include "platform/fixture.h"
#include "tools/release.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#ifndef _WIN32
#include <unistd.h>
#endif

using quelvara::tools::checkPack;
using quelvara::tools::Finding;
using quelvara::tools::packFiles;
using quelvara::tools::reportPack;
using quelvara::tools::Trouble;

namespace {

namespace fs = std::filesystem;

// A complete pack: every file the catalogue names, one byte each.
void fillPack(const Tree& pack) {
    for (const auto& group : quelvara::addons::catalogue) {
        pack.directory(std::string(group.packFolder));
        for (const auto& option : group.options)
            for (const auto& file : option.files) {
                std::string relative(file.source.substr(1));
                relative[relative.find('\\')] = '/';
                pack.file(relative);
            }
    }
}

void rename(const Tree& pack, const std::string& from, const std::string& to) {
    fs::rename(diskPath(pack.at(from)), diskPath(pack.at(to)));
}
void remove(const Tree& pack, const std::string& relative) {
    fs::remove_all(diskPath(pack.at(relative)));
}

struct Expected {
    Trouble trouble;
    std::string name;
    std::string detail;
};

std::string shown(const std::vector<Finding>& findings) {
    std::ostringstream out;
    for (const auto& f : findings)
        out << int(f.trouble) << " " << f.name << " [" << f.detail << "]\n";
    return out.str();
}
std::string shown(const std::vector<Expected>& expected) {
    std::vector<Finding> findings;
    findings.reserve(expected.size());
    for (const auto& e : expected)
        findings.push_back({e.trouble, e.name, e.detail});
    return shown(findings);
}

// A report's text as this system's tool prints it: names with its own separator.
std::string native(std::string text) {
    std::replace(text.begin(), text.end(), '/', char(fs::path::preferred_separator));
    return text;
}

std::string report(const Tree& pack, int& status) {
    std::ostringstream out;
    status = reportPack(diskPath(pack.root()), "PACK", out);
    return out.str();
}

} // namespace

TEST_CASE("each kind of trouble is named for its file") {
    struct Case {
        const char* name;
        std::function<void(const Tree&)> spoil;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"a complete pack", [](const Tree&) {}, {}},
        {"a file missing",
         [](const Tree& p) { remove(p, "queladdon/Disp.bm2"); },
         {{Trouble::Missing, "queladdon/Disp.bm2", ""}}},
        {"an empty file",
         [](const Tree& p) { p.file("banner/quel_q.bmp", ""); },
         {{Trouble::Empty, "banner/quel_q.bmp", ""}}},
        {"a directory at a file's name",
         [](const Tree& p) {
             remove(p, "shipaddon/Trail.bm2");
             p.directory("shipaddon/Trail.bm2");
         },
         {{Trouble::NotAFile, "shipaddon/Trail.bm2", "a directory"}}},
        {"a file no add-on uses",
         [](const Tree& p) { p.file("shipaddon/readme.txt"); },
         {{Trouble::LeftOut, "shipaddon/readme.txt", "a file"}}},
        {"what a desktop and a squad leave in the folders",
         [](const Tree& p) {
             p.file("shipaddon/Thumbs.db");
             p.file("banner/desktop.ini");
             p.file("queladdon/.DS_Store");
             p.file("shipaddon/squad-passwords.txt");
             p.directory("shipaddon/old");
             p.file("shipaddon/old/ships.bm2");
         },
         {{Trouble::LeftOut, "banner/desktop.ini", "a file"},
          {Trouble::LeftOut, "queladdon/.DS_Store", "a file"},
          {Trouble::LeftOut, "shipaddon/Thumbs.db", "a file"},
          {Trouble::LeftOut, "shipaddon/old", "a folder"},
          {Trouble::LeftOut, "shipaddon/squad-passwords.txt", "a file"}}},
        {"a misspelt file is missing and left out",
         [](const Tree& p) { rename(p, "shipaddon/warp.wa2", "shipaddon/warp.wav"); },
         {{Trouble::Missing, "shipaddon/warp.wa2", ""},
          {Trouble::LeftOut, "shipaddon/warp.wav", "a file"}}},
        // KELVIN SIGN looks like K but the game's file systems do not take it for k.
        {"a look-alike letter",
         [](const Tree& p) {
             rename(p, "queladdon/rocket.bm2",
                    "queladdon/roc\xe2\x84\xaa"
                    "et.bm2");
         },
         {{Trouble::Missing, "queladdon/rocket.bm2", ""},
          {Trouble::LeftOut,
           "queladdon/roc\xe2\x84\xaa"
           "et.bm2",
           "a file"}}},
        {"an invisible character in a file name",
         [](const Tree& p) { rename(p, "queladdon/icons.bm2", "queladdon/ico\xe2\x80\x8bns.bm2"); },
         {{Trouble::Misspelt, "queladdon/icons.bm2", "ico\xe2\x80\x8bns.bm2"}}},
        {"a folder missing",
         [](const Tree& p) { remove(p, "banner"); },
         {{Trouble::Missing, "banner", ""},
          {Trouble::Missing, "banner/quel_q.bmp", ""},
          {Trouble::Missing, "banner/Q_Cadet.bmp", ""},
          {Trouble::Missing, "banner/Large-Q-lower.bmp", ""},
          {Trouble::Missing, "banner/Large-Q-top.bmp", ""}}},
        {"a file at a folder's name",
         [](const Tree& p) {
             remove(p, "banner");
             p.file("banner");
         },
         {{Trouble::NotAFile, "banner", "not a folder"},
          {Trouble::Missing, "banner/quel_q.bmp", ""},
          {Trouble::Missing, "banner/Q_Cadet.bmp", ""},
          {Trouble::Missing, "banner/Large-Q-lower.bmp", ""},
          {Trouble::Missing, "banner/Large-Q-top.bmp", ""}}},
#ifndef _WIN32
        // Names that Windows' own file systems and calls do not hold: two that differ only in
        // letter case, and a blank or a dot at a name's end. Wine shows them on a Linux file
        // system (the release's test under Wine runs such a pack).
        {"a file in another letter case",
         [](const Tree& p) { rename(p, "shipaddon/gun3.wa2", "shipaddon/GUN3.WA2"); },
         {{Trouble::OtherCase, "shipaddon/gun3.wa2", "GUN3.WA2"}}},
        {"a file spelt two ways",
         [](const Tree& p) { p.file("shipaddon/Gun2.wa2"); },
         {{Trouble::TwoSpellings, "shipaddon/gun2.wa2", "\"gun2.wa2\" and \"Gun2.wa2\""}}},
        // queladdon needs prizes.bm2 itself: the one spelt as shipaddon spells it is that one.
        {"a file moved into a folder that has one of its name",
         [](const Tree& p) { rename(p, "shipaddon/Prizes.bm2", "queladdon/Prizes.bm2"); },
         {{Trouble::Misplaced, "shipaddon/Prizes.bm2", "queladdon/Prizes.bm2"}}},
        {"a file moved into a folder that has none of its name",
         [](const Tree& p) { rename(p, "banner/Q_Cadet.bmp", "shipaddon/Q_Cadet.bmp"); },
         {{Trouble::Misplaced, "banner/Q_Cadet.bmp", "shipaddon/Q_Cadet.bmp"}}},
        // Spelt as queladdon spells it, it may be queladdon's own in another case: not told apart.
        {"a file moved in the other folder's spelling",
         [](const Tree& p) {
             remove(p, "shipaddon/Prizes.bm2");
             p.file("queladdon/PRIZES.BM2");
         },
         {{Trouble::TwoSpellings, "queladdon/prizes.bm2", "\"prizes.bm2\" and \"PRIZES.BM2\""},
          {Trouble::Missing, "shipaddon/Prizes.bm2", ""}}},
        {"a folder in another letter case",
         [](const Tree& p) { rename(p, "banner", "Banner"); },
         {{Trouble::OtherCase, "banner", "Banner"}}},
        {"a blank at a file name's end",
         [](const Tree& p) { rename(p, "queladdon/Disp.bm2", "queladdon/Disp.bm2 "); },
         {{Trouble::Misspelt, "queladdon/Disp.bm2", "Disp.bm2 "}}},
        {"a dot at a file name's end",
         [](const Tree& p) { rename(p, "shipaddon/ships.bm2", "shipaddon/SHIPS.bm2."); },
         {{Trouble::Misspelt, "shipaddon/ships.bm2", "SHIPS.bm2."}}},
        {"a blank at a folder name's end",
         [](const Tree& p) {
             rename(p, "banner", "banner ");
             remove(p, "banner /Q_Cadet.bmp");
         },
         {{Trouble::Misspelt, "banner", "banner "}, {Trouble::Missing, "banner/Q_Cadet.bmp", ""}}},
        {"a link to nothing",
         [](const Tree& p) {
             remove(p, "shipaddon/warp.wa2");
             p.link("shipaddon/warp.wa2", "gone.wa2");
         },
         {{Trouble::NotAFile, "shipaddon/warp.wa2", "a link to nothing"}}},
        {"a link that loops",
         [](const Tree& p) {
             remove(p, "shipaddon/mine1.wa2");
             p.link("shipaddon/mine1.wa2", "mine1.wa2");
         },
         {{Trouble::Unreadable, "shipaddon/mine1.wa2",
           std::make_error_code(std::errc::too_many_symbolic_link_levels).message()}}},
        {"a link to a folder outside the pack",
         [](const Tree& p) {
             p.directory("secret");
             p.file("secret/id_rsa");
             p.link("shipaddon/extras", p.at("secret"));
         },
         {{Trouble::LeftOut, "shipaddon/extras", "a link"}}},
#endif
    };
    for (const auto& c : cases) {
        SUBCASE(c.name) {
            const Tree pack;
            fillPack(pack);
            c.spoil(pack);
            CHECK(shown(checkPack(diskPath(pack.root()))) == shown(c.expected));
        }
    }
}

TEST_CASE("the report says what to fix, names in quotes, with the system's separator") {
    struct Case {
        const char* name;
        std::function<void(const Tree&)> spoil;
        int status;
        std::vector<const char*> says;
    };
    const Case cases[] = {
        {"complete", [](const Tree&) {}, 0, {"all present"}},
        {"a file left out",
         [](const Tree& p) { p.file("banner/old.bmp"); },
         0,
         {"left out       \"banner/old.bmp\": a file no add-on uses\n", "; ready to release"}},
        {"an empty file",
         [](const Tree& p) { p.file("queladdon/flag.bm2", ""); },
         1,
         {"empty          \"queladdon/flag.bm2\"\n"}},
        {"an invisible character",
         [](const Tree& p) {
             rename(p, "queladdon/icons.bm2",
                    "queladdon/\xef\xbb\xbf"
                    "icons.bm2");
         },
         1,
         {"misspelt       \"queladdon/<U+FEFF>icons.bm2\" holds an invisible character: rename "
          "it to \"icons.bm2\""}},
        {"no pack at all", [](const Tree& p) { remove(p, ""); }, 1, {"\"PACK\" is not a folder"}},
#ifndef _WIN32
        {"another letter case",
         [](const Tree& p) { rename(p, "queladdon/flag.bm2", "queladdon/Flag.bm2"); },
         0,
         {"other case     \"queladdon/flag.bm2\" is spelt \"Flag.bm2\": the program takes it"}},
        // Not "two spellings: keep one", which would have a needed file deleted.
        {"a file moved beside one of its name",
         [](const Tree& p) { rename(p, "shipaddon/Prizes.bm2", "queladdon/Prizes.bm2"); },
         1,
         {"misplaced      \"queladdon/Prizes.bm2\" is \"shipaddon/Prizes.bm2\": move it back\n"
          "quelvara-packcheck: \"PACK\": 52 pack files; 1 to fix, 0 to know of\n"}},
        {"two spellings",
         [](const Tree& p) { p.file("shipaddon/Gun2.wa2"); },
         1,
         {"two spellings  \"shipaddon/gun2.wa2\" is there as \"gun2.wa2\" and \"Gun2.wa2\": which "
          "one a game would read is chance; keep the one spelt as shown"}},
        // The two lines of old, "missing Disp.bm2" and "unused Disp.bm2 ", as one.
        {"a blank at a name's end",
         [](const Tree& p) { rename(p, "queladdon/Disp.bm2", "queladdon/Disp.bm2 "); },
         1,
         {"misspelt       \"queladdon/Disp.bm2 \" ends in a blank: rename it to \"Disp.bm2\"\n"
          "quelvara-packcheck: \"PACK\": 52 pack files; 1 to fix, 0 to know of\n"}},
        {"a blank at a folder name's end",
         [](const Tree& p) { rename(p, "banner", "banner "); },
         1,
         {"misspelt       \"banner \" ends in a blank: rename it to \"banner\"\n"}},
#endif
    };
    for (const auto& c : cases) {
        SUBCASE(c.name) {
            const Tree pack;
            fillPack(pack);
            c.spoil(pack);
            int status = -1;
            const std::string out = report(pack, status);
            CHECK(status == c.status);
            for (const char* says : c.says)
                CHECK_MESSAGE(out.find(native(says)) != std::string::npos, out);
        }
    }
}

TEST_CASE("a name is shown so that every character of it can be seen") {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"Disp.bm2", "\"Disp.bm2\""},
        {"Disp.bm2 ", "\"Disp.bm2 \""},
        {"Disp.bm2\xc2\xa0", "\"Disp.bm2<U+00A0>\""},
        {"a\tb", "\"a<U+0009>b\""},
        {"Sub\xe2\x80\xae"
         "gnp.exe",
         "\"Sub<U+202E>gnp.exe\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"g\xe9", "\"g<0xE9>\""},
    };
    for (const auto& c : cases)
        SUBCASE(c.shown) {
            CHECK(quelvara::tools::quotedName(c.name) == c.shown);
        }
}

#ifndef _WIN32
TEST_CASE("the release takes each pack file where the check found it, spelt as the catalogue") {
    const Tree pack;
    fillPack(pack);
    rename(pack, "banner", "Banner");
    rename(pack, "shipaddon/gun3.wa2", "shipaddon/GUN3.WA2");
    pack.file("shipaddon/Thumbs.db");
    const std::vector<quelvara::tools::PackFile> files = packFiles(diskPath(pack.root()));
    REQUIRE(files.size() == 52);
    const auto at = [&](const std::string& name) {
        const auto it = std::find_if(files.begin(), files.end(),
                                     [&](const auto& file) { return file.name == name; });
        return it == files.end() ? std::string("(not taken)") : pathText(it->path);
    };
    CHECK(at("banner/Q_Cadet.bmp").ends_with(native("Banner/Q_Cadet.bmp")));
    CHECK(at("shipaddon/gun3.wa2").ends_with(native("shipaddon/GUN3.WA2")));

    SUBCASE("and takes none while something needs fixing") {
        pack.file("queladdon/Disp.bm2", "");
        CHECK(packFiles(diskPath(pack.root())).empty());
    }
}

std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        out += "exit " + std::to_string(pclose(pipe) / 256);
    }
    return out;
}

// An unreadable file: as root every file reads, so the tool itself runs as nobody there.
TEST_CASE("a file that cannot be read") {
    const Tree pack;
    fillPack(pack);
    pack.mode("shipaddon/bomb1.wa2", 0);
    const std::string command = std::string(geteuid() == 0 ? "setpriv --reuid=65534 "
                                                             "--regid=65534 --clear-groups "
                                                           : "") +
                                QUELVARA_PACKCHECK " '" + pack.root() + "'";
    const std::string out = run(command);
    CHECK_MESSAGE(out.find("unreadable     \"shipaddon/bomb1.wa2\": Permission denied") !=
                      std::string::npos,
                  out);
    CHECK_MESSAGE(out.ends_with("exit 1"), out);
}

TEST_CASE("the README's pack tree and notes are the tool's") {
    std::ostringstream text;
    text << std::ifstream(QUELVARA_README, std::ios::binary).rdbuf();
    std::string readme = text.str();
    const std::string before = readme;
    REQUIRE_MESSAGE(quelvara::tools::writeReadme(readme), "README.md lacks a part's markers");
    CHECK_MESSAGE(readme == before, "the README's pack tree or notes are stale: "
                                    "quelvara-packcheck --readme README.md writes them anew");
}
#endif
