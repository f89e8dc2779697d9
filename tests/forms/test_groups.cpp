// The members both selection windows hold their groups' controls under: each carries the stored
// name of its control, every check box of an array its own index.

#include "forms/groups.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace quelvara;

namespace {

// A window whose controls are their stored names: "Check4 11" is box 11 of Check4.
struct Named : forms::GroupMembers<std::string, std::string, std::string> {
    Named() {
        findGroupControls([](auto, std::string_view name, int index) {
            return index < 0 ? std::string(name) : std::string(name) + " " + std::to_string(index);
        });
    }
};

std::vector<std::string> array(std::string_view name, std::size_t size) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < size; ++i)
        names.push_back(std::string(name) + " " + std::to_string(i));
    return names;
}

} // namespace

// The names as the windows were designed, written out here apart from the tables.
TEST_CASE("each group's members hold the controls of their own names") {
    const Named w;
    using addons::GroupId;
    struct Case {
        GroupId group;
        const std::string& frame;
        const std::vector<std::string>& boxes;
        const std::string& install;
        const std::string& uninstall;
        const char* names[4]; // frame, check-box array, Install, UnInstall
    };
    const Case cases[] = {
        {GroupId::SquadAddons,
         w.Frame1,
         w.Check1,
         w.cmdinstall,
         w.Command1,
         {"Frame1", "Check1", "cmdinstall", "Command1"}},
        {GroupId::SquadBanners,
         w.Frame2,
         w.Check2,
         w.cmdinstallbanner,
         w.cmduninstallbanner,
         {"Frame2", "Check2", "cmdinstallbanner", "cmduninstallbanner"}},
        {GroupId::ThemedGraphics,
         w.Frame3,
         w.Check3,
         w.Command2,
         w.Command3,
         {"Frame3", "Check3", "Command2", "Command3"}},
        {GroupId::ThemedSounds,
         w.Frame4,
         w.Check4,
         w.Command5,
         w.Command4,
         {"Frame4", "Check4", "Command5", "Command4"}},
    };
    for (const Case& c : cases) {
        SUBCASE(c.names[0]) {
            CHECK(c.frame == c.names[0]);
            CHECK(c.boxes == array(c.names[1], addons::group(c.group).options.size()));
            CHECK(&w.boxesOf(c.group) == &c.boxes);
            CHECK(c.install == c.names[2]);
            CHECK(c.uninstall == c.names[3]);
        }
    }
}
