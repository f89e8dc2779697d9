// The file services on real Windows drives (C: and Z: under Wine): what a copy, a test and a
// delete do to the game directory, that each way of failing leaves it as it was, and that every
// reason is valid UTF-8 naming the path the system refused, in the system's own words.

#include "platform/systemfiles.h"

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
