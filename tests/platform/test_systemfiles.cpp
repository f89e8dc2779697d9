// The file services on real directories: what a copy, a test and a delete do to the game
// directory when they work, and that each way of failing leaves it as it was and says why.

#include "platform/posixtemporary.h"
#include "platform/systemfiles.h"
#include "platform/temporarynames.h"
#include "platform/utf8.h"

#include "fixture.h"
#include "support/listed.h"

#include <doctest/doctest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace quelvara::platform;
using quelvara::testing::listed;
using Temporary = SystemFileServices::Temporary;

namespace {

std::string withRoot(std::string text, const Tree& tree) {
    for (std::size_t at; (at = text.find("{root}")) != std::string::npos;)
        text.replace(at, 6, tree.root());
    return text;
}

std::string said(const quelvara::addons::Error& error) {
    return error ? error->reason : std::string();
}

void fifo(const Tree& tree, const std::string& relative) {
    CHECK(mkfifo(tree.at(relative).c_str(), 0644) == 0);
}

// pack/queladdon/Disp.bm2 "new"; game/disp.bm2 "old"; a Wine prefix whose c: is drive_c.
struct Install : Tree {
    Install() {
        directory("pack");
        directory("pack/queladdon");
        directory("pack/shipaddon");
        file("pack/queladdon/Disp.bm2", "new");
        directory("game");
        file("game/disp.bm2", "old");
        directory("prefix");
        directory("prefix/dosdevices");
        directory("prefix/drive_c");
        link("prefix/dosdevices/c:", "../drive_c");
    }
    SystemFileServices services(Temporary temporary = Temporary::Unnamed) const {
        return SystemFileServices({root(), at("prefix")}, temporary);
    }
};

// The copy cases run with each kind of temporary file: the unnamed one, and the named one that
// is taken where no unnamed file can be made.
constexpr std::pair<const char*, Temporary> temporaries[] = {
    {"unnamed temporary", Temporary::Unnamed},
    {"named temporary", Temporary::Named},
};

} // namespace

// Every refused copy leaves the game directory exactly as it was: the old file whole, no
// temporary file behind.
TEST_CASE("refused copies") {
    struct Case {
        const char* name;
        std::string setup;
        std::string source;
        std::string target;
        std::string error;
    };
    const std::string disp = "pack\\queladdon\\Disp.bm2";
    const Case cases[] = {
        {"missing source", "", "pack\\queladdon\\Nope.bm2", "game\\disp.bm2",
         "{root}/pack/queladdon/Nope.bm2: No such file or directory"},
        {"missing source folder", "", "pack\\nofolder\\Disp.bm2", "game\\disp.bm2",
         "{root}/pack/nofolder: No such file or directory"},
        {"source is a directory", "", "pack\\QUELADDON", "game\\disp.bm2",
         "{root}/pack/queladdon: Is a directory"},
        {"source is a fifo", "fifo", "pack\\queladdon\\pipe.bm2", "game\\disp.bm2",
         "{root}/pack/queladdon/pipe.bm2: not an ordinary file"},
        {"missing game directory", "", disp, "nogame\\disp.bm2",
         "{root}/nogame: No such file or directory"},
        {"game directory is a file", "", disp, "game\\disp.bm2\\disp.bm2",
         "{root}/game/disp.bm2: Not a directory"},
        {"target is a directory", "folder", disp, "game\\FOLDER.bm2",
         "{root}/game/Folder.bm2: Is a directory"},
        {"target is the game directory", "", disp, "game\\", "{root}/game: Is a directory"},
        {"target read-only", "read-only", disp, "game\\DISP.bm2",
         "{root}/game/disp.bm2: the file is read-only"},
        {"unmapped drive letter", "", disp, "Q:\\\\disp.bm2",
         "drive Q: has no mapping in the Wine prefix {root}/prefix"},
        {"name too long", "", disp, "game\\" + std::string(300, 'x'),
         "a name in the path is longer than 255 bytes"},
        // The copy itself breaks off part-way, as on a full disk.
        {"write fails part-way", "file size limit", "pack\\queladdon\\Large.bm2", "game\\disp.bm2",
         "{root}/game/disp.bm2: File too large"},
        // A file whose size reads 0 and whose reading fails: never an empty file in place.
        {"read fails, the size 0", "unreadable", "pack\\queladdon\\Memory.bm2", "game\\disp.bm2",
         "{root}/pack/queladdon/Memory.bm2: Input/output error"},
    };
    for (const auto& [kind, temporary] : temporaries)
        SUBCASE(kind) {
            for (const Case& c : cases)
                SUBCASE(c.name) {
                    const Install tree;
                    if (c.setup == "fifo")
                        fifo(tree, "pack/queladdon/pipe.bm2");
                    if (c.setup == "folder")
                        tree.directory("game/Folder.bm2");
                    if (c.setup == "read-only")
                        tree.mode("game/disp.bm2", 0444);
                    if (c.setup == "unreadable") // its first page is never mapped
                        tree.link("pack/queladdon/Memory.bm2", "/proc/self/mem");
                    const std::vector<std::string> before = tree.names("game");
                    SystemFileServices files = tree.services(temporary);

                    quelvara::addons::Error result;
                    if (c.setup == "file size limit") {
                        tree.file("pack/queladdon/Large.bm2", std::string(64 * 1024, 'L'));
                        rlimit old{};
                        getrlimit(RLIMIT_FSIZE, &old);
                        const rlimit small{4096, old.rlim_max};
                        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                        setrlimit(RLIMIT_FSIZE, &small);
                        result = files.copyFile(c.source, c.target);
                        setrlimit(RLIMIT_FSIZE, &old);
                        std::signal(SIGXFSZ, oldHandler);
                    } else {
                        result = files.copyFile(c.source, c.target);
                    }

                    CHECK(said(result) == withRoot(c.error, tree));
                    CHECK(listed(tree.names("game")) == listed(before));
                    CHECK(tree.read("game/disp.bm2") == "old");
                }
        }
}

// Permissions a player meets; the system's administrator passes them all, so this runs only
// for an ordinary user.
TEST_CASE("permissions refused") {
    if (geteuid() == 0) {
        MESSAGE("skipped: the administrator may write and search any directory");
        return;
    }
    const Install tree;
    tree.directory("locked");
    tree.file("locked/disp.bm2");
    tree.mode("game", 0555);
    tree.mode("locked", 0);
    SystemFileServices files = tree.services();
    const auto copied = files.copyFile("pack\\queladdon\\Disp.bm2", "game\\disp.bm2");
    const auto deleted = files.deleteFile("game\\disp.bm2");
    const auto probed = files.fileExists("locked\\disp.bm2");
    tree.mode("game", 0755);
    tree.mode("locked", 0755);
    CHECK(said(copied) == withRoot("{root}/game: Permission denied", tree));
    CHECK(said(deleted) == withRoot("{root}/game/disp.bm2: Permission denied", tree));
    CHECK(said(probed.error) == withRoot("{root}/locked/disp.bm2: Permission denied", tree));
    CHECK(tree.read("game/disp.bm2") == "old");
}

// A file whose size reads 0 may have content all the same (procfs, several file systems through
// FUSE): the copy reads it to its end.
TEST_CASE("a pack file whose size reads 0 is copied whole") {
    std::ifstream source("/proc/version", std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(source), {}};
    REQUIRE(!content.empty());
    REQUIRE(std::filesystem::file_size("/proc/version") == 0);
    for (const auto& [kind, temporary] : temporaries)
        SUBCASE(kind) {
            const Install tree;
            tree.link("pack/queladdon/Version.bm2", "/proc/version");
            SystemFileServices files = tree.services(temporary);
            CHECK(said(files.copyFile("pack\\queladdon\\Version.bm2", "game\\disp.bm2")) == "");
            CHECK(tree.read("game/disp.bm2") == content);
            CHECK(listed(tree.names("game")) == "disp.bm2");
        }
}

// How many of this process's descriptors are open on the directory `path`.
std::size_t openOn(const std::string& path) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone;
        if (std::filesystem::read_symlink(entry.path(), gone) == diskPath(path))
            ++count;
    }
    return count;
}

// One press keeps the game directory open from its first file to its end, used again only while
// the game directory's text still leads to it: another directory put in its place meanwhile,
// or a link, is the one the next file goes to, as it would be were it opened afresh.
TEST_CASE("a press keeps the game directory open while its text leads there") {
    struct Case {
        const char* name;
        std::string setup; // what another program does between two files of the press
        std::string lands; // where the second file goes
    };
    const Case cases[] = {
        {"nothing between the files", "", "game"},
        {"the directory renamed and made anew", "made anew", "game"},
        {"the directory swapped for a link", "link", "elsewhere"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const Install tree;
            tree.directory("elsewhere");
            SystemFileServices files = tree.services();
            files.pressBegins();
            CHECK(said(files.copyFile("pack\\queladdon\\Disp.bm2", "game\\first.bm2")) == "");
            CHECK(openOn(tree.at("game")) == 1);
            if (!c.setup.empty())
                std::filesystem::rename(diskPath(tree.at("game")), diskPath(tree.at("before")));
            if (c.setup == "made anew")
                tree.directory("game");
            if (c.setup == "link")
                tree.link("game", "elsewhere");
            CHECK(said(files.copyFile("pack\\queladdon\\Disp.bm2", "game\\second.bm2")) == "");
            CHECK(files.fileExists("game\\second.bm2").exists);
            files.pressEnds();
            CHECK(tree.read(c.lands + "/second.bm2") == "new");
            CHECK(tree.read((c.setup.empty() ? "game" : "before") + std::string("/first.bm2")) ==
                  "new");
            // Let go at the press's end: nothing holds the directory (a volume could go).
            CHECK(openOn(tree.at(c.setup.empty() ? "game" : "before")) == 0);
            CHECK(openOn(tree.at(c.lands)) == 0);
        }
}

// The replaced file keeps its mode, and a second name of the old file keeps the old content:
// the new file takes the old one's place, it is not written into it.
TEST_CASE("a replace takes the place of the old file") {
    for (const auto& [kind, temporary] : temporaries)
        SUBCASE(kind) {
            const Install tree;
            tree.mode("game/disp.bm2", 0640);
            REQUIRE(::link(tree.at("game/disp.bm2").c_str(), tree.at("game/backup").c_str()) == 0);
            SystemFileServices files = tree.services(temporary);
            CHECK(said(files.copyFile("pack\\queladdon\\Disp.bm2", "game\\disp.bm2")) == "");
            CHECK(tree.read("game/disp.bm2") == "new");
            CHECK(tree.modeOf("game/disp.bm2") == 0640u);
            CHECK(tree.read("game/backup") == "old");
            CHECK(listed(tree.names("game")) == "backup | disp.bm2");
        }
}

TEST_CASE("a new file keeps the given spelling and the usual mode") {
    for (const auto& [kind, temporary] : temporaries)
        SUBCASE(kind) {
            const Install tree;
            const mode_t mask = umask(022);
            umask(mask);
            SystemFileServices files = tree.services(temporary);
            CHECK(said(files.copyFile("pack\\QUELADDON\\disp.BM2", "game\\\\Fresh.BM2")) == "");
            CHECK(listed(tree.names("game")) == "Fresh.BM2 | disp.bm2");
            CHECK(tree.read("game/Fresh.BM2") == "new");
            CHECK(tree.modeOf("game/Fresh.BM2") == (0666u & ~mask));
        }
}

// The two "Prizes" options write names that differ only in case: one file, first spelling.
TEST_CASE("no file gains a case sibling") {
    const Install tree;
    tree.file("pack/queladdon/Prizes.bm2", "squad");
    tree.file("pack/shipaddon/prizes.bm2", "graphics");
    tree.file("game/DISP.BM2", "other");
    tree.file("game/Ship.bm2", "old ship");
    SystemFileServices files = tree.services();
    CHECK(said(files.copyFile("pack\\queladdon\\Prizes.bm2", "game\\prizes.bm2")) == "");
    CHECK(said(files.copyFile("pack\\shipaddon\\prizes.bm2", "game\\Prizes.bm2")) == "");
    CHECK(said(files.copyFile("pack\\queladdon\\Prizes.bm2", "game\\SHIP.bm2")) == "");
    CHECK(listed(tree.names("game")) == "DISP.BM2 | Ship.bm2 | disp.bm2 | prizes.bm2");
    CHECK(tree.read("game/prizes.bm2") == "graphics");
    CHECK(tree.read("game/Ship.bm2") == "squad");
}

// A link at the target's name gives way to the new file; what it pointed to is untouched.
TEST_CASE("a link at the target is replaced, not written through") {
    const Install tree;
    tree.directory("elsewhere");
    tree.file("elsewhere/real.bm2", "kept");
    tree.link("game/ship.bm2", "../elsewhere/real.bm2");
    SystemFileServices files = tree.services();
    CHECK(said(files.copyFile("pack\\queladdon\\Disp.bm2", "game\\ship.bm2")) == "");
    CHECK(tree.status("game/ship.bm2").type() == std::filesystem::file_type::regular);
    CHECK(tree.read("game/ship.bm2") == "new");
    CHECK(tree.read("elsewhere/real.bm2") == "kept");
}

TEST_CASE("content is copied exactly") {
    for (const auto& [kind, temporary] : temporaries)
        SUBCASE(kind) {
            for (const auto& [name, size] : {std::pair{"empty", 0u}, std::pair{"one byte", 1u},
                                             std::pair{"larger than one read", 300000u}})
                SUBCASE(name) {
                    const Install tree;
                    std::string content(size, '\0');
                    std::mt19937 random(size);
                    for (char& c : content)
                        c = static_cast<char>(random());
                    tree.file("pack/queladdon/Disp.bm2", content);
                    SystemFileServices files = tree.services(temporary);
                    CHECK(said(files.copyFile("pack\\queladdon\\Disp.bm2", "game\\disp.bm2")) ==
                          "");
                    CHECK((tree.read("game/disp.bm2") == content));
                }
        }
}

// Many copies into one directory in a run, each through a temporary file of its own that is
// gone again afterwards, whether the copy took the old file's place or broke off (as on a full
// disk, where every file of a group fails in turn), and files made again after their delete (a
// player pressing Install and UnInstall in turn): each call ends, and leaves nothing behind.
TEST_CASE("many copies into one directory in a run") {
    struct Case {
        const char* name;
        std::string source;
        std::string error;
        bool deleted; // after each copy
    };
    const Case cases[] = {
        {"each takes the old file's place", "pack\\queladdon\\Disp.bm2", "", false},
        {"each breaks off part-way", "pack\\queladdon\\Large.bm2",
         "{root}/game/disp.bm2: File too large", false},
        {"each deleted again", "pack\\queladdon\\Disp.bm2", "", true},
    };
    for (const auto& [kind, temporary] : temporaries)
        SUBCASE(kind) {
            for (const Case& c : cases)
                SUBCASE(c.name) {
                    const Install tree;
                    tree.file("pack/queladdon/Large.bm2", std::string(64 * 1024, 'L'));
                    SystemFileServices files = tree.services(temporary);
                    rlimit old{};
                    getrlimit(RLIMIT_FSIZE, &old);
                    const rlimit small{4096, old.rlim_max};
                    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                    setrlimit(RLIMIT_FSIZE, &small);
                    std::string first, last;
                    for (int i = 0; i < 1000; ++i) {
                        last = said(files.copyFile(c.source, "game\\disp.bm2"));
                        if (c.deleted && last.empty())
                            last = said(files.deleteFile("game\\disp.bm2"));
                        if (i == 0)
                            first = last;
                    }
                    setrlimit(RLIMIT_FSIZE, &old);
                    std::signal(SIGXFSZ, oldHandler);
                    CHECK(first == withRoot(c.error, tree));
                    CHECK(last == withRoot(c.error, tree));
                    CHECK(listed(tree.names("game")) == (c.deleted ? "" : "disp.bm2"));
                    if (!c.deleted)
                        CHECK(tree.read("game/disp.bm2") == (c.error.empty() ? "new" : "old"));
                }
        }
}

// A drive root ends in a separator and the literal brings another.
TEST_CASE("a copy to a drive root") {
    const Install tree;
    SystemFileServices files = tree.services();
    CHECK(said(files.copyFile(tree.at("pack") + "\\queladdon\\Disp.bm2",
                              std::string("C:\\") + "\\disp.bm2")) == "");
    CHECK(tree.read("prefix/drive_c/disp.bm2") == "new");
}

// A drive letter that leads nowhere is one trouble for every file on it, told by its kind: the
// drive, or, where the Wine prefix itself is missing, the prefix and where it was looked for.
TEST_CASE("a drive letter that leads nowhere says what is missing") {
    const Install tree;
    struct Case {
        const char* name;
        std::string prefix;
        std::string path;
        quelvara::addons::Cause cause;
        std::string about;
    };
    const Case cases[] = {
        {"a drive the prefix lacks", tree.at("prefix"), "Q:\\Games\\disp.bm2",
         quelvara::addons::Cause::MissingDrive, "Q:"},
        {"no prefix where it was looked for", tree.at("no-prefix"), "C:\\Games\\disp.bm2",
         quelvara::addons::Cause::MissingWinePrefix, tree.at("no-prefix")},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            SystemFileServices files({tree.root(), c.prefix});
            const quelvara::addons::Existence test = files.fileExists(c.path);
            REQUIRE(test.error);
            CHECK(test.error->cause == c.cause);
            CHECK(test.error->about == c.about);
            const quelvara::addons::Error copy =
                files.copyFile(tree.at("pack") + "\\queladdon\\Disp.bm2", c.path);
            REQUIRE(copy);
            CHECK(copy->cause == c.cause);
            CHECK(copy->about == c.about);
            CHECK(copy->reason.find(c.about) != std::string::npos);
        }
}

TEST_CASE("what counts as an existing file") {
    struct Case {
        const char* name;
        std::string path;
        bool present;
        std::string error;
    };
    const Case cases[] = {
        {"ordinary file, other case", "game\\ORDINARY.BM2", true, ""},
        {"link to a file", "game\\FileLink.bm2", true, ""},
        {"directory", "game\\folder.bm2", false, ""},
        {"link to a directory", "game\\dirlink.bm2", false, ""},
        {"broken link", "game\\broken.bm2", false, ""},
        {"link circle", "game\\loop.bm2", false, ""},
        {"fifo", "game\\pipe.bm2", false, ""},
        {"missing", "game\\missing.bm2", false, ""},
        {"missing directory", "nogame\\x.bm2", false, ""},
        {"file on the way", "game\\ordinary.bm2\\x", false, ""},
        {"prompt as game directory", "Your Subspace Path . .\\mines2.wa2", false, ""},
        {"unmapped drive letter", "q:\\x", false,
         "drive Q: has no mapping in the Wine prefix {root}/prefix"},
        {"name too long", "game\\" + std::string(256, 'x'), false,
         "a name in the path is longer than 255 bytes"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const Install tree;
            tree.file("game/ordinary.bm2");
            tree.directory("game/folder.bm2");
            tree.link("game/dirlink.bm2", "folder.bm2");
            tree.link("game/broken.bm2", "nothing.bm2");
            tree.link("game/filelink.bm2", "ordinary.bm2");
            tree.link("game/loop.bm2", "loop.bm2");
            fifo(tree, "game/pipe.bm2");
            SystemFileServices files = tree.services();
            const quelvara::addons::Existence result = files.fileExists(c.path);
            CHECK(result.exists == c.present);
            CHECK(said(result.error) == withRoot(c.error, tree));
        }
}

TEST_CASE("deletes") {
    struct Case {
        const char* name;
        std::string path;
        std::string error;
        std::string remaining; // the game directory afterwards
    };
    const Case cases[] = {
        {"file in other case", "game\\Ordinary.BM2", "",
         "disp.bm2 | filelink.bm2 | folder.bm2 | nolink.bm2"},
        {"link: the link only", "game\\FILELINK.bm2", "",
         "disp.bm2 | folder.bm2 | nolink.bm2 | ordinary.bm2"},
        {"broken link", "game\\nolink.bm2", "",
         "disp.bm2 | filelink.bm2 | folder.bm2 | ordinary.bm2"},
        {"read-only file", "game\\disp.bm2", "{root}/game/disp.bm2: the file is read-only",
         "disp.bm2 | filelink.bm2 | folder.bm2 | nolink.bm2 | ordinary.bm2"},
        {"directory", "game\\Folder.bm2", "{root}/game/folder.bm2: Is a directory",
         "disp.bm2 | filelink.bm2 | folder.bm2 | nolink.bm2 | ordinary.bm2"},
        {"missing", "game\\gone.bm2", "{root}/game/gone.bm2: No such file or directory",
         "disp.bm2 | filelink.bm2 | folder.bm2 | nolink.bm2 | ordinary.bm2"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const Install tree;
            tree.file("game/ordinary.bm2", "target");
            tree.link("game/filelink.bm2", "ordinary.bm2");
            tree.link("game/nolink.bm2", "nothing.bm2");
            tree.directory("game/folder.bm2");
            tree.mode("game/disp.bm2", 0444);
            SystemFileServices files = tree.services();
            CHECK(said(files.deleteFile(c.path)) == withRoot(c.error, tree));
            CHECK(listed(tree.names("game")) == c.remaining);
            if (c.remaining.find("ordinary.bm2") != std::string::npos)
                CHECK(tree.read("game/ordinary.bm2") == "target");
        }
}

// Installing into a large directory that holds every target in another case reads that
// directory once, not once per file.
TEST_CASE("a large directory is read once") {
    const Install tree;
    for (int i = 0; i < 2000; ++i)
        tree.file("game/other" + std::to_string(i) + ".bm2");
    for (int i = 0; i < 52; ++i) {
        tree.file("pack/queladdon/file" + std::to_string(i) + ".bm2", "new");
        tree.file("game/FILE" + std::to_string(i) + ".BM2", "old");
    }
    SystemFileServices files = tree.services();
    for (int i = 0; i < 52; ++i) {
        const std::string name = "file" + std::to_string(i) + ".bm2";
        CHECK(said(files.copyFile("pack\\queladdon\\" + name, "game\\" + name)) == "");
    }
    CHECK(files.directoryScans() == std::size_t{1});
    CHECK(tree.names("game").size() == std::size_t{2000 + 52 + 1});
    CHECK(tree.read("game/FILE51.BM2") == "new");
}

// What another program does in the game directory is seen at the next call.
TEST_CASE("changes by others are seen") {
    const Install tree;
    tree.file("game/A.bm2");
    tree.file("game/a.bm2");
    // An old time, so that the next change is sure to show as a new one.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    REQUIRE(utimensat(AT_FDCWD, tree.at("game").c_str(), old, 0) == 0);
    SystemFileServices files = tree.services();
    CHECK(!files.fileExists("game\\Ship.bm2").exists);
    tree.file("game/SHIP.BM2");
    CHECK(files.fileExists("game\\Ship.bm2").exists);

    // A delete takes every spelling of the name.
    CHECK(said(files.deleteFile("game\\A.BM2")) == "");
    CHECK(!files.fileExists("game\\A.BM2").exists);
    CHECK(listed(tree.names("game")) == "SHIP.BM2 | disp.bm2");
    // Read once at first and once after the other program's change; its own deletes did not
    // make it read the directory again.
    CHECK(files.directoryScans() == std::size_t{2});
}

// What a copy into a directory, or a delete there, sweeps: a temporary file that a killed run of
// this program left (named and marked as this program's, this user's, in the directory itself),
// once the sweep could take its live mark itself, a write lock on the file's first byte: a
// Windows program under Wine in the midst of a copy holds it as a lock of its process. Nothing
// else that looks like one goes.
TEST_CASE("the sweep takes only this program's abandoned temporary files") {
    const std::string ours = ".quelvara-0123456789abcdef.qvpart";
    struct Case {
        const char* name;
        std::string made; // relative to the tree, "partial copy" inside
        bool marked;      // with the mark this program sets on its temporary files
        off_t lockedAt;   // the byte another process holds locked; -1 for none
        uid_t owner;      // 0 for this user
        bool byDelete;    // the sweep comes with a delete in the directory, not a copy
        std::string left; // the game directory afterwards
    };
    const Case cases[] = {
        {"left by a killed run", "game/" + ours, true, -1, 0, false, "disp.bm2"},
        {"left by a killed run, then a delete", "game/" + ours, true, -1, 0, true, ""},
        {"its first byte locked by a live copy", "game/" + ours, true, 0, 0, false,
         ours + " | disp.bm2"},
        {"another byte locked only", "game/" + ours, true, 5, 0, false, "disp.bm2"},
        {"the player's .quelvara-backup", "game/.quelvara-backup", false, -1, 0, false,
         ".quelvara-backup | disp.bm2"},
        {"the player's .quelvara-readme", "game/.quelvara-readme", false, -1, 0, true,
         ".quelvara-readme"},
        {"named as ours, without the mark", "game/" + ours, false, -1, 0, false,
         ours + " | disp.bm2"},
        {"marked, but not named as ours", "game/.quelvara-ab12cd", true, -1, 0, false,
         ".quelvara-ab12cd | disp.bm2"},
        {"another user's", "game/" + ours, true, -1, 65534, false, ours + " | disp.bm2"},
        // A link of that name to one in a directory that differs from the game directory only
        // in letter case: no file of the game directory, so neither it nor its target goes.
        {"a link to one in a case twin of the game directory", "GAME/" + ours, true, -1, 0, false,
         ours + " | disp.bm2"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const Install tree;
            if (c.made.rfind("GAME/", 0) == 0) {
                tree.directory("GAME");
                tree.link("game/" + ours, "../" + c.made);
            }
            tree.file(c.made, "partial copy");
            if (c.marked) {
                const struct timespec mark[2] = {{temporaryMark, 0}, {0, UTIME_OMIT}};
                REQUIRE(utimensat(AT_FDCWD, tree.at(c.made).c_str(), mark, 0) == 0);
            }
            if (c.owner != 0 && chown(tree.at(c.made).c_str(), c.owner, c.owner) != 0) {
                MESSAGE("cannot give the file to another user here: " << std::string(c.name));
                return;
            }
            int ready[2], done[2];
            REQUIRE(pipe(ready) == 0);
            REQUIRE(pipe(done) == 0);
            const pid_t holder = fork();
            REQUIRE(holder >= 0);
            if (holder == 0) {
                // A process of its own, as a Windows program under Wine locks.
                const int fd = open(tree.at(c.made).c_str(), O_RDWR);
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                lock.l_start = c.lockedAt;
                lock.l_len = 1;
                const char ok =
                    (fd >= 0 && (c.lockedAt < 0 || fcntl(fd, F_SETLK, &lock) == 0)) ? 'y' : 'n';
                (void)!write(ready[1], &ok, 1);
                char end;
                (void)!read(done[0], &end, 1);
                _exit(0);
            }
            char ok = 'n';
            CHECK(read(ready[0], &ok, 1) == 1);
            CHECK(ok == 'y');
            SystemFileServices files = tree.services();
            CHECK(said(c.byDelete
                           ? files.deleteFile("game\\disp.bm2")
                           : files.copyFile("pack\\queladdon\\Disp.bm2", "game\\disp.bm2")) == "");
            CHECK(write(done[1], "x", 1) == 1);
            int status = 0;
            waitpid(holder, &status, 0);
            for (const int fd : {ready[0], ready[1], done[0], done[1]})
                close(fd);
            CHECK(listed(tree.names("game")) == c.left);
            if (c.left.find(".quelvara-") != std::string::npos)
                CHECK(tree.read(c.made) == "partial copy");
        }
}

// The Linux program's own temporary files carry the mark, so that a sweep takes them after a
// kill, and lose it once they are the game's files.
TEST_CASE("a replaced file is no temporary file any more") {
    for (const Temporary kind : {Temporary::Unnamed, Temporary::Named})
        SUBCASE(kind == Temporary::Unnamed ? "unnamed temporary file" : "named temporary file") {
            const Install tree;
            SystemFileServices files = tree.services(kind);
            CHECK(said(files.copyFile("pack\\queladdon\\Disp.bm2", "game\\disp.bm2")) == "");
            struct stat status;
            REQUIRE(stat(tree.at("game/disp.bm2").c_str(), &status) == 0);
            CHECK(status.st_atim.tv_sec != temporaryMark);
            CHECK(tree.read("game/disp.bm2") == "new");
        }
}

// Wine keeps a file's DOS attributes in an extended attribute, written as "0x" and hex digits
// (as `attrib +h` leaves it: "0x2"). Hidden and system files are absent to the existence test,
// as they are to the Windows program, so uninstall leaves them; so does a delete of a variant.
TEST_CASE("Wine's hidden and system files") {
    struct Case {
        const char* name;
        std::string attributes;
        bool present;
    };
    const Case cases[] = {
        {"hidden", "0x2", false},
        {"system", "0x4", false},
        {"hidden and archive", "0x22", false},
        {"archive only", "0x20", true},
        {"read-only only", "0x1", true},
        {"ended by a NUL", std::string("0x2\0", 4), false},
        {"not Wine's form", "2", true},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const Install tree;
            tree.file("game/gun1.wa2", "old");
            if (setxattr(tree.at("game/gun1.wa2").c_str(), "user.DOSATTRIB", c.attributes.data(),
                         c.attributes.size(), 0) != 0) {
                MESSAGE("skipped: no user extended attributes here");
                return;
            }
            SystemFileServices files = tree.services();
            const quelvara::addons::Existence result = files.fileExists("game\\GUN1.WA2");
            CHECK(result.exists == c.present);
            CHECK(said(result.error) == "");
            // Seen through a link too, as Wine follows it.
            tree.link("game/gun2.wa2", "gun1.wa2");
            CHECK(files.fileExists("game\\gun2.wa2").exists == c.present);
            // A delete of another spelling leaves a hidden variant.
            tree.file("game/GUN1.wa2", "other");
            CHECK(said(files.deleteFile("game\\GUN1.wa2")) == "");
            CHECK(
                listed(tree.names("game")) ==
                std::string(c.present ? "disp.bm2 | gun2.wa2" : "disp.bm2 | gun1.wa2 | gun2.wa2"));
        }
}

// Case variants of one name are that one name to the game, which under Wine opens whichever
// the directory lists first: after a copy every spelling left holds the new file, and after a
// delete none is left but what the existence test does not see.
TEST_CASE("case variants of a name") {
    struct Case {
        const char* name;
        std::vector<std::string> files; // in the game directory, beside disp.bm2 "old"
        std::string setup;
        std::string error;
        std::string remaining;
    };
    // The case's game directory: its files, then what `setup` makes of the variant `variant`.
    const auto lay = [](const Install& tree, const Case& c, const std::string& variant) {
        for (const std::string& name : c.files)
            tree.file("game/" + name, "old");
        if (c.setup == "link") {
            tree.file("game/real", "kept");
            tree.link("game/" + variant, "real");
        }
        if (c.setup == "directory")
            tree.directory("game/" + variant);
        if (c.setup == "read-only")
            tree.mode("game/" + variant, 0444);
    };
    const Case copies[] = {
        {"two variants, neither as written",
         {"Gun2.wa2", "GUN2.wa2"},
         "",
         "",
         "GUN2.wa2 | disp.bm2"},
        {"as written and another", {"gun2.wa2", "GUN2.WA2"}, "", "", "disp.bm2 | gun2.wa2"},
        {"a variant that is a link", {"GUN2.wa2"}, "link", "", "GUN2.wa2 | disp.bm2 | real"},
        {"a variant that is a directory",
         {"GUN2.wa2"},
         "directory",
         "",
         "GUN2.wa2 | Gun2.wa2 | disp.bm2"},
        {"a read-only variant",
         {"GUN2.wa2", "Gun2.wa2"},
         "read-only",
         "{root}/game/Gun2.wa2: the file is read-only",
         "GUN2.wa2 | Gun2.wa2 | disp.bm2"},
    };
    for (const auto& [kind, temporary] : temporaries)
        SUBCASE(kind) {
            for (const Case& c : copies)
                SUBCASE(c.name) {
                    const Install tree;
                    lay(tree, c, "Gun2.wa2");
                    SystemFileServices files = tree.services(temporary);
                    CHECK(said(files.copyFile("pack\\queladdon\\Disp.bm2", "game\\gun2.wa2")) ==
                          withRoot(c.error, tree));
                    CHECK(listed(tree.names("game")) == c.remaining);
                    for (const std::string& name : tree.names("game"))
                        if (tree.status("game/" + name).type() ==
                                std::filesystem::file_type::regular &&
                            name != "disp.bm2" && name != "real")
                            CHECK_MESSAGE(tree.read("game/" + name) ==
                                              (c.error.empty() ? "new" : "old"),
                                          name);
                    if (c.setup == "link")
                        CHECK(tree.read("game/real") == "kept");
                }
        }

    const Case deletes[] = {
        {"two variants", {"GUN1.WA2", "gun1.wa2"}, "", "", "disp.bm2"},
        {"three, none as written", {"Gun1.wa2", "GUN1.wa2", "gun1.WA2"}, "", "", "disp.bm2"},
        {"a variant that is a link", {"gun1.wa2"}, "link", "", "disp.bm2 | real"},
        {"a read-only variant",
         {"gun1.wa2", "GUN1.WA2", "Gun1.wa2"},
         "read-only",
         "{root}/game/Gun1.wa2: the file is read-only",
         "GUN1.WA2 | Gun1.wa2 | disp.bm2 | gun1.wa2"},
    };
    for (const Case& c : deletes)
        SUBCASE(c.name) {
            const Install tree;
            lay(tree, c, "Gun1.wa2");
            SystemFileServices files = tree.services();
            CHECK(said(files.deleteFile("game\\gun1.wa2")) == withRoot(c.error, tree));
            CHECK(listed(tree.names("game")) == c.remaining);
            if (c.setup == "link")
                CHECK(tree.read("game/real") == "kept");
        }
}

// Each game directory beside its twin, the one an escape that any text could hold would mix it
// up with: a text made from the name on disk (as the directory list makes it) or typed by the
// player reaches exactly its own directory, in both directions, and the text survives the path
// field's 16-bit units unchanged. Private characters (U+EF00 to U+EFFF) are ordinary ones; a
// byte that is not UTF-8 and a backslash travel as the lone surrogate U+DC00 plus the byte.
TEST_CASE("a game directory reached by its own name and never by its twin's") {
    struct Case {
        const char* name;
        std::string directory; // on disk, as bytes
        std::string twin;      // beside it (below it, for a name split in two); empty: none
        std::string typed;     // the text the player typed; empty: the text made from the name
    };
    const Case cases[] = {
        {"U+EFE9 typed, beside the byte 0xE9", "g\xEE\xBF\xA9", "g\xE9", "g\xEE\xBF\xA9"},
        {"the byte 0xE9 on disk, beside U+EFE9", "g\xE9", "g\xEE\xBF\xA9", ""},
        {"U+EF5C typed, beside a backslash", "x\xEE\xBD\x9C", "x\\", "x\xEE\xBD\x9C"},
        {"U+EF80 typed, beside the byte 0x80", "p\xEE\xBE\x80", "p\x80", "p\xEE\xBE\x80"},
        {"U+EFFF typed, beside the byte 0xFF", "p\xEE\xBF\xBF", "p\xFF", "p\xEE\xBF\xBF"},
        {"the byte 0x80 on disk, beside U+EF80", "p\x80", "p\xEE\xBE\x80", ""},
        {"the byte 0xFF on disk, beside U+EFFF", "p\xFF", "p\xEE\xBF\xBF", ""},
        {"a backslash on disk, beside the directories it would split into", "a\\b", "a/b", ""},
        {"bytes 0x80 and 0xFF only", "\x80\xFF", "\xFF\x80", ""},
        {"a lone surrogate's bytes on disk, beside the byte they carry", "s\xED\xB2\x80", "s\x80",
         ""},
        {"the three-byte form typed, beside the name of those bytes", "s\x80", "s\xED\xB2\x80",
         "s\xED\xB2\x80"},
        {"a form next to the carried range typed: no byte carried", "t\xED\xB1\xBF", "t\x7F",
         "t\xED\xB1\xBF"},
        {"the longest name, of bytes that are not UTF-8", std::string(255, '\xE9'), "", ""},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const Install tree;
            REQUIRE(mkdir((tree.root() + "/" + c.directory).c_str(), 0755) == 0);
            if (!c.twin.empty())
                std::filesystem::create_directories(diskPath(tree.at(c.twin)));
            const std::string made = utf8::pathText(tree.root() + "/" + c.directory);
            const std::string text = c.typed.empty() ? made : tree.root() + "/" + c.typed;
            // The name's text leads back to it, and the text survives the path field's units.
            CHECK(utf8::nativeName(made) == tree.root() + "/" + c.directory);
            CHECK(utf8::fromUtf16(std::u16string_view(utf8::toUtf16<char16_t>(text))) == text);

            const std::string target = text + "\\Gun1.wa2";
            SystemFileServices files = tree.services();
            CHECK(said(files.copyFile("pack\\queladdon\\Disp.bm2", target)) == "");
            CHECK(tree.read(c.directory + "/Gun1.wa2") == "new");
            if (!c.twin.empty())
                CHECK(listed(tree.names(c.twin)) == "");
            CHECK(files.fileExists(target).exists);
            CHECK(said(files.deleteFile(target)) == "");
            CHECK(listed(tree.names(c.directory)) == "");
        }
}

// This program's own named temporary file carries the live mark from its making until it has
// the target's name: another run's sweep in the meantime leaves it, and it still becomes the
// new file.
TEST_CASE("a named temporary file is marked live while it exists") {
    const Install tree;
    NameFinder finder;
    TemporaryFiles temporaries(finder, false);
    const Resolution to = resolve("game\\fresh.bm2", {tree.root(), {}}, finder);
    REQUIRE(to.outcome == Resolution::Outcome::Absent);
    int error = 0;
    TemporaryFiles::Temporary temporary = temporaries.create(to, 0666, error);
    REQUIRE(temporary.fd);
    REQUIRE(!temporary.name.empty());
    REQUIRE(write(temporary.fd.get(), "new", 3) == 3);

    SystemFileServices other = tree.services();
    CHECK(said(other.copyFile("pack\\queladdon\\Disp.bm2", "game\\disp.bm2")) == "");
    CHECK(listed(tree.names("game")) == temporary.name + " | disp.bm2");

    Look look;
    bool refusedName = false;
    CHECK(said(temporaries.place(to, temporary, look, refusedName)) == "");
    CHECK(listed(tree.names("game")) == "disp.bm2 | fresh.bm2");
    CHECK(tree.read("game/fresh.bm2") == "new");
}
