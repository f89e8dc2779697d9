// The file services on real Windows drives (C: and Z: under Wine): what a copy, a test and a
// delete do to the game directory, that each way of failing leaves it as it was, and that every
// reason is valid UTF-8 naming the path the system refused, in the system's own words.

#include "platform/systemfiles.h"
#include "platform/temporarynames.h"

#include "addons/operations.h"
#include "support/listed.h"
#include "windowsfixture.h"

#include <doctest/doctest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace quelvara::platform;
using quelvara::testing::listed;

namespace {

constexpr char eacute[] = "\xc3\xa9";   // é
constexpr char ecapital[] = "\xc3\x89"; // É

std::string said(const quelvara::addons::Error& error) {
    return error ? error->reason : std::string();
}

std::string withRoot(std::string text, const WindowsTree& tree) {
    for (std::size_t at; (at = text.find("{root}")) != std::string::npos;)
        text.replace(at, 6, tree.root());
    return text;
}

// pack\queladdon\Disp.bm2 "new"; game\disp.bm2 "old"; an empty game directory named "Été".
struct Install : WindowsTree {
    explicit Install(const std::string& top) : WindowsTree(top) {
        directory("pack");
        directory("pack\\queladdon");
        file("pack\\queladdon\\Disp.bm2", "new");
        directory("game");
        file("game\\disp.bm2", "old");
        directory(std::string(ecapital) + "t" + eacute);
    }
    SystemFileServices services() const { return SystemFileServices({root(), {}}); }
};

// What a refused call should say: "<path>: " and either the system's words for one of the
// codes, or a text of the program's own.
struct Refusal {
    std::string path; // {root} stands for the tree
    std::vector<DWORD> codes;
    std::string own;
};

std::string expected(const Refusal& refusal, const WindowsTree& tree, const std::string& got) {
    if (refusal.path.empty())
        return "";
    const std::string prefix = withRoot(refusal.path, tree) + ": ";
    if (!refusal.own.empty())
        return prefix + refusal.own;
    // The system may give one of several codes for the same refusal (Wine and Windows differ).
    for (DWORD code : refusal.codes)
        if (got == prefix + systemWords(code))
            return got;
    return prefix + systemWords(refusal.codes.front());
}

// Marks the file as this program marks its temporary files: its last access time set to the
// mark's instant.
void markAsTemporary(const std::string& path) {
    const HANDLE file = CreateFileW(wideText(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    const ULONGLONG since1601 = (static_cast<ULONGLONG>(temporaryMark) + 11644473600u) * 10000000u;
    FILETIME mark;
    mark.dwLowDateTime = static_cast<DWORD>(since1601);
    mark.dwHighDateTime = static_cast<DWORD>(since1601 >> 32);
    CHECK(SetFileTime(file, nullptr, &mark, nullptr));
    CloseHandle(file);
}

} // namespace

TEST_CASE("copies that work") {
    for (const std::string& top : testTops())
        SUBCASE(top.c_str()) {
            Install tree(top);
            SystemFileServices files = tree.services();
            const std::string pack = tree.root() + "\\pack\\queladdon\\Disp.bm2";
            const std::string ete = std::string(ecapital) + "t" + eacute;

            // A new file, a replaced one under another letter case, one in a directory named
            // with letters beyond ASCII, one given by a text relative to the working directory.
            CHECK(said(files.copyFile(pack, tree.root() + "\\game\\Fresh.BM2")) == "");
            CHECK(said(files.copyFile(pack, tree.root() + "\\game\\DISP.bm2")) == "");
            CHECK(said(files.copyFile(pack, tree.root() + "\\" + ete + "\\disp.bm2")) == "");
            CHECK(said(files.copyFile("pack\\QUELADDON\\disp.BM2", "game\\\\prizes.bm2")) == "");
            CHECK(listed(tree.names("game")) == "Fresh.BM2 | disp.bm2 | prizes.bm2");
            CHECK(tree.read("game\\disp.bm2") == "new");
            CHECK(tree.read(ete + "\\disp.bm2") == "new");
            CHECK(tree.read("game\\prizes.bm2") == "new");
            CHECK(listed(tree.names(ete)) == "disp.bm2");
        }
}

// A read-only pack file gives a game file that the next install and uninstall may change.
TEST_CASE("a read-only pack file gives a writable game file") {
    for (const std::string& top : testTops())
        SUBCASE(top.c_str()) {
            Install tree(top);
            tree.setAttributes("pack\\queladdon\\Disp.bm2", FILE_ATTRIBUTE_READONLY);
            SystemFileServices files = tree.services();
            const std::string pack = tree.root() + "\\pack\\queladdon\\Disp.bm2";
            const std::string game = tree.root() + "\\game\\disp.bm2";
            CHECK(said(files.copyFile(pack, game)) == "");
            CHECK((tree.attributes("game\\disp.bm2") & FILE_ATTRIBUTE_READONLY) == 0);
            CHECK(said(files.copyFile(pack, game)) == "");
            CHECK(said(files.deleteFile(game)) == "");
            CHECK(listed(tree.names("game")) == "");
        }
}

// A hidden or system game file is replaced like any other and keeps those attributes.
TEST_CASE("a replaced game file keeps its hidden and system attributes") {
    for (const std::string& top : testTops())
        SUBCASE(top.c_str()) {
            Install tree(top);
            tree.file("game\\hidden.bm2", "old", FILE_ATTRIBUTE_HIDDEN);
            tree.file("game\\system.bm2", "old", FILE_ATTRIBUTE_SYSTEM);
            SystemFileServices files = tree.services();
            const std::string pack = tree.root() + "\\pack\\queladdon\\Disp.bm2";
            CHECK(said(files.copyFile(pack, tree.root() + "\\game\\hidden.bm2")) == "");
            CHECK(said(files.copyFile(pack, tree.root() + "\\game\\system.bm2")) == "");
            CHECK(tree.read("game\\hidden.bm2") == "new");
            CHECK(tree.read("game\\system.bm2") == "new");
            CHECK((tree.attributes("game\\hidden.bm2") & FILE_ATTRIBUTE_HIDDEN) != 0);
            CHECK((tree.attributes("game\\system.bm2") & FILE_ATTRIBUTE_SYSTEM) != 0);
            CHECK(listed(tree.names("game")) == "disp.bm2 | hidden.bm2 | system.bm2");
        }
}

// Beyond the classic limit of 260 characters a path still reaches its file (real Windows needs
// the long-path prefix for that; Wine has no such limit, so there this shows only that the
// prefixed path works).
TEST_CASE("a game directory longer than the classic path limit") {
    Install tree(testTops().front());
    std::string deep = "game";
    while (tree.at(deep).size() < 300) {
        deep += "\\" + std::string(40, 'd');
        REQUIRE(CreateDirectoryW(forLongPath(tree.at(deep)).c_str(), nullptr));
    }
    SystemFileServices files = tree.services();
    const std::string target = tree.at(deep) + "\\disp.bm2";
    CHECK(said(files.copyFile(tree.root() + "\\pack\\queladdon\\Disp.bm2", target)) == "");
    CHECK(files.fileExists(target).exists);
    CHECK(said(files.deleteFile(target)) == "");
    CHECK_FALSE(files.fileExists(target).exists);
}

// The top of a drive ends in a backslash and the literal brings another.
TEST_CASE("a copy to a drive root") {
    Install tree(testTops().front());
    SystemFileServices files = tree.services();
    const std::string root = tree.root().substr(0, 3); // "C:\"
    const std::string name = "quelvara-root-test.bm2";
    CHECK(said(files.copyFile(tree.root() + "\\pack\\queladdon\\Disp.bm2", root + "\\" + name)) ==
          "");
    CHECK(files.fileExists(root + "\\" + name).exists);
    CHECK(said(files.deleteFile(root + "\\" + name)) == "");
    CHECK_FALSE(files.fileExists(root + name).exists);
}

// Every refused copy leaves the game directory as it was: the old file whole, no temporary
// file behind, and the reason names the path that was refused.
TEST_CASE("refused copies") {
    struct Case {
        const char* name;
        std::string setup;
        std::string source;
        std::string target;
        Refusal refusal;
    };
    const std::string disp = "{root}\\pack\\queladdon\\Disp.bm2";
    const Case cases[] = {
        {"missing pack file",
         "",
         "{root}\\pack\\queladdon\\Nope.bm2",
         "{root}\\game\\disp.bm2",
         {"{root}\\pack\\queladdon\\Nope.bm2", {ERROR_FILE_NOT_FOUND}, ""}},
        {"missing pack folder",
         "",
         "{root}\\pack\\nofolder\\Disp.bm2",
         "{root}\\game\\disp.bm2",
         {"{root}\\pack\\nofolder", {ERROR_PATH_NOT_FOUND}, ""}},
        {"pack file is a directory",
         "",
         "{root}\\pack\\QUELADDON",
         "{root}\\game\\disp.bm2",
         {"{root}\\pack\\QUELADDON", {}, "is a directory"}},
        {"pack file held open by another program",
         "held source",
         disp,
         "{root}\\game\\disp.bm2",
         {disp, {ERROR_SHARING_VIOLATION}, ""}},
        {"missing game directory",
         "",
         disp,
         "{root}\\nogame\\disp.bm2",
         {"{root}\\nogame", {ERROR_PATH_NOT_FOUND}, ""}},
        {"game directory is a file",
         "",
         disp,
         "{root}\\game\\disp.bm2\\disp.bm2",
         {"{root}\\game\\disp.bm2", {ERROR_DIRECTORY}, ""}},
        {"directory at the target's name",
         "folder",
         disp,
         "{root}\\game\\FOLDER.bm2",
         {"{root}\\game\\FOLDER.bm2", {}, "is a directory"}},
        {"game file read-only",
         "read-only",
         disp,
         "{root}\\game\\DISP.bm2",
         {"{root}\\game\\DISP.bm2", {}, "the file is read-only"}},
        {"game file held open by another program",
         "held target",
         disp,
         "{root}\\game\\disp.bm2",
         {"{root}\\game\\disp.bm2", {ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED}, ""}},
        {"name with a character the system refuses",
         "",
         disp,
         "{root}\\game\\dis?.bm2",
         {"{root}\\game\\dis?.bm2", {ERROR_INVALID_NAME}, ""}},
        {"NUL inside the text",
         "",
         disp,
         std::string("{root}\\game\\disp.bm2\0.txt", 25),
         {"", {}, ""}},
    };
    for (const std::string& top : testTops())
        for (const Case& c : cases)
            SUBCASE((top + ", " + c.name).c_str()) {
                Install tree(top);
                if (c.setup == "folder")
                    tree.directory("game\\Folder.bm2");
                if (c.setup == "read-only")
                    tree.setAttributes("game\\disp.bm2", FILE_ATTRIBUTE_READONLY);
                if (c.setup == "held source")
                    tree.hold("pack\\queladdon\\Disp.bm2");
                if (c.setup == "held target")
                    tree.hold("game\\disp.bm2");
                const std::vector<std::string> before = tree.names("game");
                SystemFileServices files = tree.services();
                const std::string got =
                    said(files.copyFile(withRoot(c.source, tree), withRoot(c.target, tree)));
                if (c.refusal.path.empty())
                    CHECK(got == "the path holds a NUL character");
                else
                    CHECK(got == expected(c.refusal, tree, got));
                CHECK(validUtf8(got));
                CHECK(listed(tree.names("game")) == listed(before));
                if (c.setup != "held target")
                    CHECK(tree.read("game\\disp.bm2") == "old");
            }
}

// The player's message groups failures by their kind and names the directory each is about,
// so the kind must come with the failure, never from its words.
TEST_CASE("the kind of trouble a refused copy met") {
    struct Case {
        const char* name;
        const char* setup;
        std::string source;
        std::string target;
        quelvara::addons::Cause cause;
        std::string about;
        bool inSource;
    };
    const std::string disp = "{root}\\pack\\queladdon\\Disp.bm2";
    const Case cases[] = {
        {"missing pack file", "", "{root}\\pack\\queladdon\\Nope.bm2", "{root}\\game\\disp.bm2",
         quelvara::addons::Cause::MissingFile, "{root}\\pack\\queladdon", true},
        {"missing pack folder", "", "{root}\\pack\\nofolder\\Disp.bm2", "{root}\\game\\disp.bm2",
         quelvara::addons::Cause::MissingDirectory, "{root}\\pack\\nofolder", true},
        {"missing game directory", "", disp, "{root}\\nogame\\disp.bm2",
         quelvara::addons::Cause::MissingDirectory, "{root}\\nogame", false},
        {"game file read-only", "read-only", disp, "{root}\\game\\DISP.bm2",
         quelvara::addons::Cause::ReadOnlyFile, "{root}\\game", false},
        {"game file held open by another program", "held target", disp, "{root}\\game\\disp.bm2",
         quelvara::addons::Cause::InUse, "{root}\\game", false},
        // Named as on Linux, where the drive is one the Wine prefix lacks.
        {"game directory on a drive that does not exist", "", disp, "Q:\\Games\\disp.bm2",
         quelvara::addons::Cause::MissingDrive, "Q:", false},
    };
    for (const std::string& top : testTops())
        for (const Case& c : cases)
            SUBCASE((top + ", " + c.name).c_str()) {
                Install tree(top);
                if (std::string_view(c.setup) == "read-only")
                    tree.setAttributes("game\\disp.bm2", FILE_ATTRIBUTE_READONLY);
                if (std::string_view(c.setup) == "held target")
                    tree.hold("game\\disp.bm2");
                SystemFileServices files = tree.services();
                const quelvara::addons::Error error =
                    files.copyFile(withRoot(c.source, tree), withRoot(c.target, tree));
                REQUIRE(error);
                CHECK(error->cause == c.cause);
                CHECK(error->about == withRoot(c.about, tree));
                CHECK(error->inSource == c.inSource);
            }
}

TEST_CASE("what counts as an existing file") {
    struct Case {
        const char* name;
        std::string path;
        bool present;
        Refusal refusal; // why the test cannot be answered
    };
    const Case cases[] = {
        {"ordinary file, other case", "{root}\\game\\ORDINARY.BM2", true, {}},
        {"read-only file", "{root}\\game\\readonly.bm2", true, {}},
        {"file held open by another program", "{root}\\game\\held.bm2", true, {}},
        {"hidden file", "{root}\\game\\hidden.bm2", false, {}},
        {"system file", "{root}\\game\\system.bm2", false, {}},
        {"directory", "{root}\\game\\folder.bm2", false, {}},
        {"missing", "{root}\\game\\missing.bm2", false, {}},
        {"missing directory", "{root}\\nogame\\x.bm2", false, {}},
        {"file on the way", "{root}\\game\\ordinary.bm2\\x", false, {}},
        {"prompt as game directory", "Your Subspace Path . .\\mines2.wa2", false, {}},
        {"name with a character the system refuses",
         "{root}\\game\\a*b.bm2",
         false,
         {"{root}\\game\\a*b.bm2", {ERROR_INVALID_NAME}, ""}},
        {"drive that does not exist",
         "Q:\\SubSpace\\x.bm2",
         false,
         {"Q:\\", {ERROR_PATH_NOT_FOUND}, ""}},
    };
    for (const std::string& top : testTops())
        for (const Case& c : cases)
            SUBCASE((top + ", " + c.name).c_str()) {
                if (c.path.rfind("Q:", 0) == 0 && GetLogicalDrives() & (1u << ('Q' - 'A')))
                    continue; // this machine has a drive Q:
                Install tree(top);
                tree.file("game\\ordinary.bm2");
                tree.file("game\\readonly.bm2", "x", FILE_ATTRIBUTE_READONLY);
                tree.file("game\\held.bm2");
                tree.hold("game\\held.bm2");
                tree.file("game\\hidden.bm2", "x", FILE_ATTRIBUTE_HIDDEN);
                tree.file("game\\system.bm2", "x", FILE_ATTRIBUTE_SYSTEM);
                tree.directory("game\\folder.bm2");
                SystemFileServices files = tree.services();
                const quelvara::addons::Existence result = files.fileExists(withRoot(c.path, tree));
                CHECK(result.exists == c.present);
                const std::string got = said(result.error);
                CHECK(got == expected(c.refusal, tree, got));
                CHECK(validUtf8(got));
            }
}

TEST_CASE("deletes") {
    struct Case {
        const char* name;
        std::string path;
        Refusal refusal;
        std::string remaining; // the game directory afterwards
    };
    const Case cases[] = {
        {"file in other case",
         "{root}\\game\\Ordinary.BM2",
         {},
         "disp.bm2 | folder.bm2 | held.bm2"},
        {"read-only file",
         "{root}\\game\\disp.bm2",
         {"{root}\\game\\disp.bm2", {}, "the file is read-only"},
         "disp.bm2 | folder.bm2 | held.bm2 | ordinary.bm2"},
        {"directory",
         "{root}\\game\\Folder.bm2",
         {"{root}\\game\\Folder.bm2", {}, "is a directory"},
         "disp.bm2 | folder.bm2 | held.bm2 | ordinary.bm2"},
        {"missing",
         "{root}\\game\\gone.bm2",
         {"{root}\\game\\gone.bm2", {ERROR_FILE_NOT_FOUND}, ""},
         "disp.bm2 | folder.bm2 | held.bm2 | ordinary.bm2"},
        {"missing game directory",
         "{root}\\nogame\\disp.bm2",
         {"{root}\\nogame", {ERROR_PATH_NOT_FOUND}, ""},
         "disp.bm2 | folder.bm2 | held.bm2 | ordinary.bm2"},
        {"file held open by another program",
         "{root}\\game\\held.bm2",
         {"{root}\\game\\held.bm2", {ERROR_SHARING_VIOLATION}, ""},
         "disp.bm2 | folder.bm2 | held.bm2 | ordinary.bm2"},
    };
    for (const std::string& top : testTops())
        for (const Case& c : cases)
            SUBCASE((top + ", " + c.name).c_str()) {
                Install tree(top);
                tree.file("game\\ordinary.bm2", "target");
                tree.file("game\\held.bm2");
                tree.hold("game\\held.bm2");
                tree.directory("game\\folder.bm2");
                tree.setAttributes("game\\disp.bm2", FILE_ATTRIBUTE_READONLY);
                SystemFileServices files = tree.services();
                const std::string got = said(files.deleteFile(withRoot(c.path, tree)));
                CHECK(got == expected(c.refusal, tree, got));
                CHECK(validUtf8(got));
                CHECK(listed(tree.names("game")) == c.remaining);
            }
}

// Uninstall over a game directory whose files of those names are partly hidden or system
// files: those count as absent and stay, the others go.
TEST_CASE("hidden and system files at removal names stay") {
    namespace addons = quelvara::addons;
    for (const std::string& top : testTops())
        SUBCASE(top.c_str()) {
            Install tree(top);
            const auto& squad = addons::group(addons::GroupId::SquadAddons);
            for (const auto& m : addons::groupFiles(squad.id))
                tree.file("game\\" + std::string(m.target.substr(1)), "installed");
            tree.setAttributes("game\\flag.bm2", FILE_ATTRIBUTE_HIDDEN);
            tree.setAttributes("game\\icons.bm2", FILE_ATTRIBUTE_SYSTEM);
            tree.file("game\\subspace.exe", "the game");
            SystemFileServices files = tree.services();
            const std::string game = tree.root() + "\\game";
            const addons::Failures failed = addons::uninstall(
                squad, [](std::size_t) { return addons::Tick::Ticked; },
                {[&] { return game; }, [&] { return tree.root() + "\\pack"; }}, files);
            CHECK(failed.empty());
            CHECK(listed(tree.names("game")) == "flag.bm2 | icons.bm2 | subspace.exe");
        }
}

// The reasons in the player's language are valid UTF-8 too. Under Wine the language follows
// LC_ALL (the windowsfiles_tests_french run, whose names stay ASCII: the build machine may lack
// that locale, and Wine then cannot spell other names on its disk); elsewhere this checks whatever
// language is set.
TEST_CASE("reasons in the player's language") {
    WindowsTree tree(testTops().front());
    tree.directory("pack");
    tree.file("pack\\disp.bm2", "new");
    tree.directory("game");
    tree.file("game\\disp.bm2", "old");
    tree.hold("game\\disp.bm2");
    SystemFileServices files({tree.root(), {}});
    const std::string moved = said(files.copyFile("pack\\disp.bm2", "game\\disp.bm2"));
    const std::string deleted = said(files.deleteFile("game\\disp.bm2"));
    const std::string missing = said(files.deleteFile("nogame\\disp.bm2"));
    for (const std::string& reason : {moved, deleted, missing}) {
        CAPTURE(reason);
        CHECK(reason.rfind(tree.root() + "\\", 0) == 0);
        CHECK(validUtf8(reason));
    }
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH) {
        MESSAGE("in French: " << moved);
        CHECK(moved.find("\xc3\xa9") != std::string::npos); // "Accès refusé" or "... partagé"
    }
}

// What only the Unix side under Wine can make: links, FIFOs, device nodes, file flags. Each case
// names what the game directory holds at a removal name; uninstall removes that name alone, or
// leaves it and says so, and never touches what a link points to.
TEST_CASE("uninstall over links and special files") {
    namespace addons = quelvara::addons;
    struct Case {
        const char* name;
        std::string make;      // a shell command; {game}, {pack}, {tree} stand for Unix names
        bool exists;           // what the existence test says of game\gun1.wa2
        std::string remaining; // the game directory after the delete
        addons::Cause cause;   // of the delete's failure; Other when it must work
        std::string undo;      // after the case, before the tree goes
        std::string kept = "outside.txt"; // a file, relative to the tree, that keeps "keep"
        std::string held = "";            // a file another program holds, sharing nothing
    };
    const Case cases[] = {
        {"link to a file outside", "ln -s {tree}/outside.txt {game}/gun1.wa2", true, "",
         addons::Cause::Other, ""},
        // A directory beside the game directory whose name differs from it only in letter case,
        // on a file system that tells them apart.
        {"link into a case twin of the game directory",
         "mkdir {tree}/GAME; printf keep > {tree}/GAME/gun1.wa2; ln -s ../GAME/gun1.wa2 "
         "{game}/gun1.wa2",
         true, "", addons::Cause::Other, "", "GAME\\gun1.wa2"},
        {"link to another file of the game directory",
         "printf keep > {game}/other.wa2; ln -s other.wa2 {game}/gun1.wa2", true, "other.wa2",
         addons::Cause::Other, "", "game\\other.wa2"},
        {"link to another spelling of its own name",
         "printf keep > {game}/GUN1.WA2; ln -s GUN1.WA2 {game}/gun1.wa2", true, "",
         addons::Cause::Other, "", ""},
        {"link to the pack file", "ln -s {pack}/Disp.bm2 {game}/gun1.wa2", true, "",
         addons::Cause::Other, ""},
        {"relative link", "ln -s ../outside.txt {game}/gun1.wa2", true, "", addons::Cause::Other,
         ""},
        {"hard link to the pack file", "ln {pack}/Disp.bm2 {game}/gun1.wa2", true, "",
         addons::Cause::Other, ""},
        {"two case variants", "echo a > {game}/GUN1.WA2; echo b > {game}/gun1.wa2", true, "",
         addons::Cause::Other, ""},
        // One name is never left half removed: each variant is looked at before any goes.
        {"a read-only case variant beside it",
         "echo a > {game}/gun1.wa2; echo b > {game}/GUN1.WA2; chmod a-w {game}/GUN1.WA2", true,
         "GUN1.WA2 | gun1.wa2", addons::Cause::ReadOnlyFile, ""},
        {"read-only itself, a case variant beside it",
         "echo a > {game}/GUN1.WA2; echo b > {game}/gun1.wa2; chmod a-w {game}/gun1.wa2", true,
         "GUN1.WA2 | gun1.wa2", addons::Cause::ReadOnlyFile, ""},
        {"a case variant beside it held by another program",
         "echo a > {game}/gun1.wa2; echo b > {game}/GUN1.WA2", true, "GUN1.WA2 | gun1.wa2",
         addons::Cause::Other, "", "outside.txt", "game\\GUN1.WA2"},
        {"immutable file", "echo a > {game}/gun1.wa2; chattr +i {game}/gun1.wa2", true, "gun1.wa2",
         addons::Cause::ReadOnlyDirectory, "chattr -i {game}/gun1.wa2"},
        {"append-only directory", "echo a > {game}/gun1.wa2; chattr +a {game}", true, "gun1.wa2",
         addons::Cause::ReadOnlyDirectory, "chattr -a {game}"},
        {"read-only mount",
         "echo a > {game}/gun1.wa2; mount --bind {game} {game}; mount -o remount,bind,ro {game}",
         true, "gun1.wa2", addons::Cause::ReadOnlyDirectory, "umount {game}"},
    };
    for (const std::string& top : testTops())
        for (const Case& c : cases)
            SUBCASE((top + ", " + c.name).c_str()) {
                Install tree(top);
                tree.file("outside.txt", "keep");
                const auto unixText = [&](std::string text) {
                    for (const auto& [mark, name] :
                         {std::pair<std::string, std::string>{"{game}", tree.unix("game")},
                          {"{pack}", tree.unix("pack\\queladdon")},
                          {"{tree}", tree.unix()}})
                        for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
                            text.replace(at, mark.size(), name);
                    return text;
                };
                if (!unixShell("rm " + tree.unix("game\\disp.bm2") + "; (" + unixText(c.make) +
                               ") && : > " + tree.unix("made")))
                    return; // no Unix side: real Windows
                // Undone however the case ends: flags and mounts would outlive the tree.
                struct Undo {
                    std::string command;
                    ~Undo() {
                        if (!command.empty())
                            unixShell(command);
                    }
                } undo{unixText(c.undo)};
                if (tree.attributes("made") == INVALID_FILE_ATTRIBUTES) {
                    MESSAGE("cannot make this case here (no right to?): " << std::string(c.name));
                    return;
                }
                if (!c.held.empty())
                    tree.hold(c.held);
                SystemFileServices files = tree.services();
                const std::string gun = tree.root() + "\\game\\gun1.wa2";
                CHECK(files.fileExists(gun).exists == c.exists);
                const addons::Error error = files.deleteFile(gun);
                if (!c.held.empty()) {
                    REQUIRE(error);
                    CHECK(error->reason.find(tree.at(c.held)) == 0);
                } else if (c.cause == addons::Cause::Other) {
                    CHECK(said(error) == "");
                } else {
                    REQUIRE(error);
                    CHECK(error->cause == c.cause);
                    CHECK(error->about == tree.root() + "\\game");
                    CHECK(validUtf8(error->reason));
                }
                CHECK(listed(tree.names("game")) == c.remaining);
                if (!c.kept.empty())
                    CHECK(tree.read(c.kept) == "keep");
                CHECK(tree.read("outside.txt") == "keep");
                CHECK(tree.read("pack\\queladdon\\Disp.bm2") == "new");
            }
}

// What is not an ordinary file at a removal name counts as absent, without a word.
TEST_CASE("FIFOs and device nodes count as absent") {
    const char* const makes[] = {"mkfifo {at}", "mknod {at} c 1 3"};
    for (const std::string& top : testTops())
        for (const char* make : makes)
            SUBCASE((top + ", " + make).c_str()) {
                Install tree(top);
                std::string command = make;
                command.replace(command.find("{at}"), 4, tree.unix("game") + "/gun1.wa2");
                if (!unixShell(command) || listed(tree.names("game")) != "disp.bm2 | gun1.wa2")
                    return; // no Unix side, or no right to make it
                SystemFileServices files = tree.services();
                const quelvara::addons::Existence found =
                    files.fileExists(tree.root() + "\\game\\gun1.wa2");
                CHECK_FALSE(found.exists);
                CHECK(said(found.error) == "");
            }
}

// A game file that is the pack file under another name: the copy works and nothing is lost.
TEST_CASE("a game file that is a link to its pack file") {
    const char* const makes[] = {"ln -s {pack}/Disp.bm2 {game}/disp.bm2",
                                 "ln {pack}/Disp.bm2 {game}/disp.bm2"};
    for (const std::string& top : testTops())
        for (const char* make : makes)
            SUBCASE((top + ", " + make).c_str()) {
                Install tree(top);
                std::string command = "rm " + tree.unix("game\\disp.bm2") + "; " + make;
                command.replace(command.find("{pack}"), 6, tree.unix("pack\\queladdon"));
                command.replace(command.find("{game}"), 6, tree.unix("game"));
                if (!unixShell(command))
                    return;
                SystemFileServices files = tree.services();
                CHECK(said(files.copyFile(tree.root() + "\\pack\\queladdon\\Disp.bm2",
                                          tree.root() + "\\game\\disp.bm2")) == "");
                CHECK(tree.read("game\\disp.bm2") == "new");
                CHECK(tree.read("pack\\queladdon\\Disp.bm2") == "new");
                CHECK(listed(tree.names("game")) == "disp.bm2");
            }
    // The game directory is the pack folder itself.
    Install tree(testTops().front());
    SystemFileServices files = tree.services();
    const std::string pack = tree.root() + "\\pack\\queladdon\\Disp.bm2";
    CHECK(said(files.copyFile(pack, pack)) == "");
    CHECK(tree.read("pack\\queladdon\\Disp.bm2") == "new");
    CHECK(listed(tree.names("pack\\queladdon")) == "Disp.bm2");
}

// What a copy into a directory, or a delete there, sweeps: a temporary file that a killed run of
// this program left (named and marked as this program's, this user's, in the directory itself,
// its live mark free), and nothing else that looks like one.
TEST_CASE("the sweep takes only this program's abandoned temporary files") {
    const std::string ours = ".quelvara-0123456789abcdef.qvpart";
    struct Case {
        const char* name;
        std::string made; // relative to the tree, "partial" in it
        bool marked;      // with the mark this program sets on its temporary files
        std::string unix; // then run on the Unix side: {made}, {game} stand for Unix names
        bool live;        // another copy holds the lock on its first byte
        bool byDelete;    // the sweep comes with a delete in the directory, not a copy
        std::string left; // the game directory afterwards
    };
    const Case cases[] = {
        {"left by a killed run", "game\\" + ours, true, "", false, false, "disp.bm2"},
        {"left by a killed run, then a delete", "game\\" + ours, true, "", false, true, ""},
        {"held by a copy under way", "game\\" + ours, true, "", true, false, ours + " | disp.bm2"},
        {"the player's .quelvara-backup", "game\\.quelvara-backup", false, "", false, false,
         ".quelvara-backup | disp.bm2"},
        {"the player's .quelvara-readme", "game\\.quelvara-readme", false, "", false, true,
         ".quelvara-readme"},
        {"named as ours, without the mark", "game\\" + ours, false, "", false, false,
         ours + " | disp.bm2"},
        {"marked, but not named as ours", "game\\.quelvara-ab12cd", true, "", false, false,
         ".quelvara-ab12cd | disp.bm2"},
        {"another user's", "game\\" + ours, true, "chown 65534 {made}", false, false,
         ours + " | disp.bm2"},
        // A link of that name to one in a directory that differs from the game directory only
        // in letter case: no file of the game directory, so neither it nor its target goes.
        {"a link to one in a case twin of the game directory", "GAME\\" + ours, true,
         "ln -s ../GAME/" + ours + " {game}/" + ours, false, false, ours + " | disp.bm2"},
    };
    for (const std::string& top : testTops())
        for (const Case& c : cases)
            SUBCASE((top + ", " + c.name).c_str()) {
                Install tree(top);
                // Through the Unix side: to the system, GAME is the game directory.
                if (c.made.rfind("GAME\\", 0) == 0 && !unixShell("mkdir " + tree.unix() + "/GAME"))
                    return; // no Unix side: real Windows
                tree.file(c.made, "partial");
                if (c.marked)
                    markAsTemporary(tree.at(c.made));
                if (!c.unix.empty()) {
                    std::string command = c.unix;
                    for (const auto& [mark, name] :
                         {std::pair<std::string, std::string>{"{made}", tree.unix(c.made)},
                          {"{game}", tree.unix("game")}})
                        for (std::size_t at; (at = command.find(mark)) != std::string::npos;)
                            command.replace(at, mark.size(), name);
                    if (!unixShell("(" + command + ") && : > " + tree.unix("made")))
                        return; // no Unix side: real Windows
                    if (tree.attributes("made") == INVALID_FILE_ATTRIBUTES) {
                        MESSAGE(
                            "cannot make this case here (no right to?): " << std::string(c.name));
                        return;
                    }
                    DeleteFileW(wideText(tree.at("made")).c_str());
                }
                HANDLE live = INVALID_HANDLE_VALUE;
                if (c.live) {
                    live =
                        CreateFileW(wideText(tree.at(c.made)).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
                    REQUIRE(live != INVALID_HANDLE_VALUE);
                    OVERLAPPED first{};
                    REQUIRE(LockFileEx(live, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                                       1, 0, &first));
                }
                SystemFileServices files = tree.services();
                const std::string game = tree.root() + "\\game\\disp.bm2";
                CHECK(said(c.byDelete ? files.deleteFile(game)
                                      : files.copyFile(tree.root() + "\\pack\\queladdon\\Disp.bm2",
                                                       game)) == "");
                if (live != INVALID_HANDLE_VALUE)
                    CloseHandle(live); // a delete the sweep asked for would happen now
                CHECK(listed(tree.names("game")) == c.left);
                if (c.left.find(".quelvara-") != std::string::npos)
                    CHECK(tree.read(c.made) == "partial");
            }
}

// A temporary file carries the mark of this program's from its making, so that a sweep takes it
// after a kill, and loses it once it is the game's file.
TEST_CASE("a replaced file is no temporary file any more") {
    for (const std::string& top : testTops())
        SUBCASE(top.c_str()) {
            Install tree(top);
            SystemFileServices files = tree.services();
            for (const char* target : {"disp.bm2", "new.bm2"}) {
                CHECK(said(files.copyFile(tree.root() + "\\pack\\queladdon\\Disp.bm2",
                                          tree.root() + "\\game\\" + target)) == "");
                WIN32_FILE_ATTRIBUTE_DATA data{};
                REQUIRE(
                    GetFileAttributesExW(wideText(tree.at(std::string("game\\") + target)).c_str(),
                                         GetFileExInfoStandard, &data));
                const ULONGLONG accessed =
                    (static_cast<ULONGLONG>(data.ftLastAccessTime.dwHighDateTime) << 32) |
                    data.ftLastAccessTime.dwLowDateTime;
                CHECK(accessed / 10000000u - 11644473600u != static_cast<ULONGLONG>(temporaryMark));
            }
        }
}

// Install into a game directory that the Unix side protects: the player's message names the
// game directory itself and the kind of trouble, and nothing new is left in it.
TEST_CASE("install into a protected game directory") {
    namespace addons = quelvara::addons;
    struct Case {
        const char* name;
        std::string make; // {game} stands for the game directory's Unix name
        addons::Cause cause;
        std::string undo;
        bool leavesNothing = true; // else the reason names what could not be removed
    };
    const Case cases[] = {
        {"read-only mount", "mount --bind {game} {game}; mount -o remount,bind,ro {game}",
         addons::Cause::ReadOnlyDirectory, "umount {game}"},
        {"its own full disk",
         "mount -t tmpfs -o size=1m,nr_inodes=2 none {game} && printf old > {game}/disp.bm2",
         addons::Cause::NoSpace, "umount {game}"},
        // Wine gives no way to see beforehand that a name may not be replaced there, and the
        // temporary file may not be removed afterwards.
        {"append-only directory", "chattr +a {game}", addons::Cause::ReadOnlyDirectory,
         "chattr -a {game}", false},
    };
    for (const std::string& top : testTops())
        for (const Case& c : cases)
            SUBCASE((top + ", " + c.name).c_str()) {
                Install tree(top);
                std::string make = c.make, undoing = c.undo;
                for (std::string* command : {&make, &undoing})
                    for (std::size_t at; (at = command->find("{game}")) != std::string::npos;)
                        command->replace(at, 6, tree.unix("game"));
                if (!unixShell("(" + make + ") && : > " + tree.unix("made")))
                    return;
                struct Undo {
                    std::string command;
                    ~Undo() { unixShell(command); }
                } undo{undoing};
                if (tree.attributes("made") == INVALID_FILE_ATTRIBUTES) {
                    MESSAGE("cannot make this case here (no right to?): " << std::string(c.name));
                    return;
                }
                SystemFileServices files = tree.services();
                const addons::Error error = files.copyFile(
                    tree.root() + "\\pack\\queladdon\\Disp.bm2", tree.root() + "\\game\\disp.bm2");
                REQUIRE(error);
                CHECK(error->cause == c.cause);
                CHECK(error->about == tree.root() + "\\game");
                CHECK_FALSE(error->inSource);
                CHECK(validUtf8(error->reason));
                const std::vector<std::string> names = tree.names("game");
                if (c.leavesNothing)
                    CHECK(listed(names) == "disp.bm2");
                else if (names.size() == 2)
                    CHECK(error->reason.find(names.front() + " could not be removed.") !=
                          std::string::npos);
                CHECK(tree.read("game\\disp.bm2") == "old");
                if (c.leavesNothing)
                    continue;
                // A directory that kept one temporary file gets no second one; once it lets
                // that one go, copies there work again.
                const std::string pack = tree.root() + "\\pack\\queladdon\\Disp.bm2";
                const addons::Error again = files.copyFile(pack, tree.root() + "\\game\\new.bm2");
                REQUIRE(again);
                CHECK(again->cause == addons::Cause::ReadOnlyDirectory);
                CHECK(again->about == tree.root() + "\\game");
                CHECK(tree.names("game") == names);
                REQUIRE(unixShell(undoing));
                CHECK(said(files.copyFile(pack, tree.root() + "\\game\\new.bm2")) == "");
                CHECK(listed(tree.names("game")) == "disp.bm2 | new.bm2");
            }
}

// A directory whose name ends in a dot or a blank beside one without: the classic path rules
// drop that end, so the files would go into the other directory.
TEST_CASE("a game directory named with a trailing dot or blank") {
    for (const std::string& top : testTops())
        for (const std::string name : {"td.", "td ", "td. ."})
            SUBCASE((top + ", [" + name + "]").c_str()) {
                Install tree(top);
                tree.directory("td");
                REQUIRE(CreateDirectoryW(forLongPath(tree.at(name)).c_str(), nullptr));
                SystemFileServices files = tree.services();
                const std::string target = tree.at(name) + "\\disp.bm2";
                CHECK(said(files.copyFile(tree.root() + "\\pack\\queladdon\\Disp.bm2", target)) ==
                      "");
                CHECK(listed(tree.names("td")) == "");
                CHECK(files.fileExists(target).exists);
                CHECK(said(files.deleteFile(target)) == "");
                CHECK_FALSE(files.fileExists(target).exists);
                CHECK(said(files.copyFile(tree.root() + "\\pack\\queladdon\\Disp.bm2", target)) ==
                      "");
                CHECK(GetFileAttributesW(forLongPath(target).c_str()) != INVALID_FILE_ATTRIBUTES);
                CHECK(listed(tree.names("td")) == "");
            }
}

// Another program that reads a game file and lets others delete it: the delete works, and the
// name is gone once that program lets go.
TEST_CASE("a delete of a file another program holds and shares") {
    for (const std::string& top : testTops())
        SUBCASE(top.c_str()) {
            Install tree(top);
            const HANDLE reader =
                CreateFileW(wideText(tree.at("game\\disp.bm2")).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
            REQUIRE(reader != INVALID_HANDLE_VALUE);
            SystemFileServices files = tree.services();
            CHECK(said(files.deleteFile(tree.root() + "\\game\\disp.bm2")) == "");
            CloseHandle(reader);
            CHECK(listed(tree.names("game")) == "");
        }
}
