// The pack check: every catalogue file looked for as the program looks for it (any letter case,
// by the name rule), each kind of trouble named once for the right file, the folders' other
// entries reported, and an exit status that stops a release only for what a player would miss.

#include "tools/packcheck.h"

#include "addons/catalogue.h"
#include "platform/fixture.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

using quelvara::tools::checkPack;
using quelvara::tools::Finding;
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
        {"a file in another letter case",
         [](const Tree& p) { rename(p, "shipaddon/gun3.wa2", "shipaddon/GUN3.WA2"); },
         {{Trouble::OtherCase, "shipaddon/gun3.wa2", "GUN3.WA2"}}},
        {"a file spelt two ways",
         [](const Tree& p) { p.file("shipaddon/Gun2.wa2"); },
         {{Trouble::TwoSpellings, "shipaddon/gun2.wa2", "gun2.wa2, Gun2.wa2"}}},
        {"an empty file",
         [](const Tree& p) { p.file("banner/quel_q.bmp", ""); },
         {{Trouble::Empty, "banner/quel_q.bmp", ""}}},
        {"a directory at a file's name",
         [](const Tree& p) {
             remove(p, "shipaddon/Trail.bm2");
             p.directory("shipaddon/Trail.bm2");
         },
         {{Trouble::NotAFile, "shipaddon/Trail.bm2", "a directory"}}},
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
        {"a file no add-on uses",
         [](const Tree& p) { p.file("shipaddon/readme.txt"); },
         {{Trouble::Unused, "shipaddon/readme.txt", ""}}},
        {"a misspelt file is missing and unused",
         [](const Tree& p) { rename(p, "shipaddon/warp.wa2", "shipaddon/warp.wav"); },
         {{Trouble::Missing, "shipaddon/warp.wa2", ""},
          {Trouble::Unused, "shipaddon/warp.wav", ""}}},
        // KELVIN SIGN looks like K but the game's file systems do not take it for k.
        {"a look-alike letter",
         [](const Tree& p) {
             rename(p, "queladdon/rocket.bm2",
                    "queladdon/roc\xe2\x84\xaa"
                    "et.bm2");
         },
         {{Trouble::Missing, "queladdon/rocket.bm2", ""},
          {Trouble::Unused,
           "queladdon/roc\xe2\x84\xaa"
           "et.bm2",
           ""}}},
        {"a folder missing",
         [](const Tree& p) { remove(p, "banner"); },
         {{Trouble::Missing, "banner", ""},
          {Trouble::Missing, "banner/quel_q.bmp", ""},
          {Trouble::Missing, "banner/Q_Cadet.bmp", ""},
          {Trouble::Missing, "banner/Large-Q-lower.bmp", ""},
          {Trouble::Missing, "banner/Large-Q-top.bmp", ""}}},
        {"a folder in another letter case",
         [](const Tree& p) { rename(p, "banner", "Banner"); },
         {{Trouble::OtherCase, "banner", "Banner"}}},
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

TEST_CASE("the exit status stops a release only for what a player would miss") {
    struct Case {
        const char* name;
        std::function<void(const Tree&)> spoil;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"complete", [](const Tree&) {}, 0, "all present"},
        {"another letter case",
         [](const Tree& p) { rename(p, "queladdon/flag.bm2", "queladdon/Flag.bm2"); }, 0,
         "other case     queladdon/flag.bm2  (spelt Flag.bm2"},
        {"an unused file", [](const Tree& p) { p.file("banner/old.bmp"); }, 0,
         "unused         banner/old.bmp"},
        {"an empty file", [](const Tree& p) { p.file("queladdon/flag.bm2", ""); }, 1,
         "empty          queladdon/flag.bm2"},
        {"no pack at all", [](const Tree& p) { remove(p, ""); }, 1, "is not a directory"},
    };
    for (const auto& c : cases) {
        SUBCASE(c.name) {
            const Tree pack;
            fillPack(pack);
            c.spoil(pack);
            std::ostringstream out;
            CHECK(reportPack(diskPath(pack.root()), out) == c.status);
            CHECK_MESSAGE(out.str().find(c.says) != std::string::npos, out.str());
        }
    }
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
    CHECK_MESSAGE(out.find("unreadable     shipaddon/bomb1.wa2  (Permission denied)") !=
                      std::string::npos,
                  out);
    CHECK_MESSAGE(out.ends_with("exit 1"), out);
}

TEST_CASE("the README's pack tree is the catalogue's") {
    std::ostringstream text;
    text << std::ifstream(QUELVARA_README, std::ios::binary).rdbuf();
    std::string readme = text.str();
    const std::string before = readme;
    REQUIRE_MESSAGE(quelvara::tools::writeTree(readme), "README.md has no pack-tree markers");
    CHECK_MESSAGE(readme == before, "the README's pack tree is stale: quelvara-packcheck "
                                    "--readme README.md writes it anew");
}
