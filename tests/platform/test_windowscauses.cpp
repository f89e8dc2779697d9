// The kinds of trouble the Windows file services name for the reasons a player meets most (a
// folder where a file belongs, a file another program holds), on real drives: the player's
// message groups failures by them and gives advice for each; any other refusal comes with the
// system's number for it and its words, by which the message groups what it cannot name.

#include "platform/systemfiles.h"

#include "windowsfixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace quelvara::platform;
using quelvara::addons::Cause;

namespace {

// pack\shipaddon\bomb1.wa2 "new"; game\bomb1.wa2 "old".
struct Sounds : WindowsTree {
    explicit Sounds(const std::string& top) : WindowsTree(top) {
        directory("pack");
        directory("pack\\shipaddon");
        file("pack\\shipaddon\\bomb1.wa2", "new");
        directory("game");
        file("game\\bomb1.wa2", "old");
    }
    SystemFileServices services() const { return SystemFileServices({root(), {}}); }
};

} // namespace

TEST_CASE("a folder at a file's name and a file another program holds: each its own kind") {
    struct Case {
        const char* name;
        const char* setup;
        bool copy; // else a delete of the game file
        Cause cause;
        const char* about;
        bool inSource;
    };
    const Case cases[] = {
        {"a folder at the game file's name, copied over", "folder at target", true,
         Cause::FolderInTheWay, "game", false},
        {"a folder at the game file's name, deleted", "folder at target", false,
         Cause::FolderInTheWay, "game", false},
        {"a folder at the pack file's name", "folder at source", true, Cause::FolderInTheWay,
         "pack\\shipaddon", true},
        {"the game file held by another program, copied over", "held target", true, Cause::InUse,
         "game", false},
        {"the game file held by another program, deleted", "held target", false, Cause::InUse,
         "game", false},
        {"the pack file held by another program", "held source", true, Cause::InUse,
         "pack\\shipaddon", true},
    };
    for (const std::string& top : testTops())
        for (const Case& c : cases)
            SUBCASE((top + ", " + c.name).c_str()) {
                Sounds tree(top);
                const std::string setup = c.setup;
                if (setup == "folder at target")
                    tree.directory("game\\BOMB2.wa2");
                if (setup == "folder at source")
                    tree.directory("pack\\shipaddon\\bomb2.wa2");
                if (setup == "held target")
                    tree.hold("game\\bomb1.wa2");
                if (setup == "held source")
                    tree.hold("pack\\shipaddon\\bomb1.wa2");
                const std::string source =
                    setup == "folder at source" ? "\\bomb2.wa2" : "\\bomb1.wa2";
                const std::string target =
                    setup == "folder at target" ? "\\bomb2.wa2" : "\\bomb1.wa2";
                const std::vector<std::string> before = tree.names("game");
                SystemFileServices files = tree.services();
                const quelvara::addons::Error error =
                    c.copy ? files.copyFile(tree.at("pack\\shipaddon") + source,
                                            tree.at("game") + target)
                           : files.deleteFile(tree.at("game") + target);
                REQUIRE(error);
                CAPTURE(error->reason);
                CHECK(error->cause == c.cause);
                CHECK(error->about == tree.at(c.about));
                CHECK(error->inSource == c.inSource);
                CHECK(tree.names("game") == before);
            }
}

TEST_CASE("a refusal of no kind of its own comes with the system's number and words") {
    for (const std::string& top : testTops())
        SUBCASE(top.c_str()) {
            Sounds tree(top);
            SystemFileServices files = tree.services();
            // A character no Windows name may hold.
            const quelvara::addons::Error error =
                files.copyFile(tree.at("pack\\shipaddon\\bomb1.wa2"), tree.at("game\\bo?b1.wa2"));
            REQUIRE(error);
            CHECK(error->cause == Cause::Other);
            CHECK(error->code == static_cast<int>(ERROR_INVALID_NAME));
            CHECK(error->systemWords == systemWords(ERROR_INVALID_NAME));
            CHECK(error->about == tree.at("game"));
        }
}
