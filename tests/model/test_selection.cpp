// The selection window's buttons without its toolkit: each runs its own operation over its own
// group, reading that group's ticks alone, as the operation asks for them.

#include "forms/groups.h"
#include "model/selection.h"

#include "forms/texts.h"
#include "support/memoryfiles.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace quelvara;
using addons::GroupId;
using addons::Operation;

TEST_CASE("each button runs its own operation on its own group; nothing else does") {
    struct Case {
        const char* control;
        std::optional<model::Press> press;
    };
    for (const Case c : {
             Case{"cmdinstall", model::Press{GroupId::SquadAddons, Operation::Install}},
             Case{"Command1", model::Press{GroupId::SquadAddons, Operation::Uninstall}},
             Case{"cmdinstallbanner", model::Press{GroupId::SquadBanners, Operation::Install}},
             Case{"cmduninstallbanner", model::Press{GroupId::SquadBanners, Operation::Uninstall}},
             Case{"Command2", model::Press{GroupId::ThemedGraphics, Operation::Install}},
             Case{"Command3", model::Press{GroupId::ThemedGraphics, Operation::Uninstall}},
             Case{"Command5", model::Press{GroupId::ThemedSounds, Operation::Install}},
             Case{"Command4", model::Press{GroupId::ThemedSounds, Operation::Uninstall}},
             Case{"Frame1", std::nullopt},
             Case{"Check1", std::nullopt},
             Case{"Picture2", std::nullopt},
             Case{"Picture3", std::nullopt},
         }) {
        CAPTURE(c.control);
        CHECK(model::pressOf(c.control) == c.press);
    }
}

namespace {

// Each group's box 1 ticked, the others not; records which boxes were read, in order.
struct Ticks {
    std::vector<std::string> read;
    model::TickReader reader() {
        return [this](GroupId group, std::size_t index) {
            read.push_back(std::string(forms::controlsOf(group).checkArray) + "(" +
                           std::to_string(index) + ")");
            return index == 1 ? addons::Tick::Ticked : addons::Tick::Unticked;
        };
    }
};

} // namespace

TEST_CASE("a press reads its group's ticks, in order, and handles what is ticked") {
    testing::MemoryFileServices files;
    files.addFile("C:\\Pack\\banner\\Q_Cadet.bmp", "cadet");
    files.addDirectory("C:\\Jeux 游戏");
    const addons::Locations where{[] { return std::string("C:\\Jeux 游戏"); },
                                  [] { return std::string("C:\\Pack"); }};
    Ticks ticks;

    CHECK(model::run(*model::pressOf("cmdinstallbanner"), ticks.reader(), where, files).empty());
    CHECK(ticks.read ==
          std::vector<std::string>{"Check2(0)", "Check2(1)", "Check2(2)", "Check2(3)"});
    CHECK(files.content("C:\\Jeux 游戏\\Q_Cadet.bmp") == "cadet");

    CHECK(model::run(*model::pressOf("cmduninstallbanner"), ticks.reader(), where, files).empty());
    CHECK(files.calls().back() == "delete C:\\Jeux 游戏\\Q_Cadet.bmp");
    CHECK(!files.content("C:\\Jeux 游戏\\Q_Cadet.bmp"));
}

// What a click leaves the player to be shown, the same for both front ends' windows: nothing, or
// each cause once with the files it cost.
TEST_CASE("a press shows nothing when every file was handled, else its failures in one report") {
    using Service = testing::MemoryFileServices::Service;
    struct Case {
        const char* name;
        const char* control;
        std::optional<Service> failing; // on the game directory's banner
        std::size_t calls;              // of the file services
        std::optional<std::string> title;
        std::vector<std::string> reasons;
    };
    const Case cases[] = {
        {"every file installed", "cmdinstallbanner", std::nullopt, 1, std::nullopt, {}},
        {"a copy that fails", "cmdinstallbanner", Service::Copy, 1, "Install", {"disk full"}},
        {"a delete that fails", "cmduninstallbanner", Service::Delete, 2, "UnInstall", {"in use"}},
        {"not a button", "Check2", Service::Any, 0, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SUBCASE(c.name) {
            testing::MemoryFileServices files;
            files.addFile("C:\\Pack\\banner\\Q_Cadet.bmp", "cadet");
            files.addFile("C:\\Jeux 游戏\\Q_Cadet.bmp", "old");
            if (c.failing)
                files.failOn("C:\\Jeux 游戏\\Q_Cadet.bmp",
                             c.failing == Service::Copy ? "disk full" : "in use", *c.failing);
            const addons::Locations where{[] { return std::string("C:\\Jeux 游戏"); },
                                          [] { return std::string("C:\\Pack"); }};
            Ticks ticks;

            const std::optional<forms::texts::Message> shown =
                model::press(c.control, ticks.reader(), where, files);

            CHECK(files.calls().size() == c.calls);
            REQUIRE(shown.has_value() == c.title.has_value());
            if (shown) {
                CHECK(shown->title == *c.title);
                const std::string text = forms::texts::plainText(*shown);
                for (const std::string& reason : c.reasons) {
                    CAPTURE(text);
                    CHECK(text.find(reason) != std::string::npos);
                }
            }
        }
    }
}
