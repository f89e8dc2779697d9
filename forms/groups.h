#pragma once
// Which controls of the selection window belong to each add-on group: its frame, its array of
// check boxes (one for each option, at the option's index) and its two buttons; and the members
// under which either front end's window holds them.

#include "addons/catalogue.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quelvara::forms {

struct GroupControls {
    addons::GroupId group;
    std::string_view frame;
    std::string_view checkArray;
    std::string_view installButton;
    std::string_view uninstallButton;
};

// In GroupId order, which is also the order of the frames' names (Frame1 to Frame4).
inline constexpr std::array<GroupControls, 4> groupControls = {{
    {addons::GroupId::SquadAddons, "Frame1", "Check1", "cmdinstall", "Command1"},
    {addons::GroupId::SquadBanners, "Frame2", "Check2", "cmdinstallbanner", "cmduninstallbanner"},
    {addons::GroupId::ThemedGraphics, "Frame3", "Check3", "Command2", "Command3"},
    {addons::GroupId::ThemedSounds, "Frame4", "Check4", "Command5", "Command4"},
}};

constexpr const GroupControls& controlsOf(addons::GroupId id) {
    return groupControls[static_cast<std::size_t>(id)];
}

static_assert(groupControls.size() == addons::catalogue.size());
static_assert([] {
    for (std::size_t g = 0; g < groupControls.size(); ++g)
        if (groupControls[g].group != addons::catalogue[g].id)
            return false;
    return true;
}());

// The groups' controls of a selection window, as members named as the controls are stored, over
// a front end's own handles of a frame, a check box and a push button. Both front ends' windows
// hold these, so that a group's members are written here alone.
template <typename Frame, typename Box, typename Button> struct GroupMembers {
    Frame Frame1{}; // squad add-ons
    Frame Frame2{}; // squad banners
    Frame Frame3{}; // themed graphics
    Frame Frame4{}; // themed sounds

    // Check-box arrays, by option index.
    std::vector<Box> Check1;
    std::vector<Box> Check2;
    std::vector<Box> Check3;
    std::vector<Box> Check4;

    Button cmdinstall{};         // squad add-ons, Install
    Button Command1{};           // squad add-ons, UnInstall
    Button cmdinstallbanner{};   // squad banners, Install
    Button cmduninstallbanner{}; // squad banners, UnInstall
    Button Command2{};           // themed graphics, Install
    Button Command3{};           // themed graphics, UnInstall
    Button Command5{};           // themed sounds, Install
    Button Command4{};           // themed sounds, UnInstall

    // One group's members.
    struct Members {
        Frame GroupMembers::*frame;
        std::vector<Box> GroupMembers::*boxes;
        Button GroupMembers::*install;
        Button GroupMembers::*uninstall;
    };
    // In the order of groupControls, whose names they carry.
    static constexpr std::array<Members, groupControls.size()> members = {{
        {&GroupMembers::Frame1, &GroupMembers::Check1, &GroupMembers::cmdinstall,
         &GroupMembers::Command1},
        {&GroupMembers::Frame2, &GroupMembers::Check2, &GroupMembers::cmdinstallbanner,
         &GroupMembers::cmduninstallbanner},
        {&GroupMembers::Frame3, &GroupMembers::Check3, &GroupMembers::Command2,
         &GroupMembers::Command3},
        {&GroupMembers::Frame4, &GroupMembers::Check4, &GroupMembers::Command5,
         &GroupMembers::Command4},
    }};

    // Fills every member with the window's control of its stored name: `find(kind, name,
    // index)` gives the control `name` (of its array at `index`, else -1) as a `kind`, which is
    // std::type_identity of Frame, Box or Button.
    template <typename Find> void findGroupControls(Find find) {
        for (std::size_t g = 0; g < groupControls.size(); ++g) {
            const GroupControls& names = groupControls[g];
            const Members& m = members[g];
            this->*m.frame = find(std::type_identity<Frame>{}, names.frame, -1);
            std::vector<Box>& boxes = this->*m.boxes;
            boxes.clear();
            for (std::size_t i = 0; i < addons::group(names.group).options.size(); ++i)
                boxes.push_back(
                    find(std::type_identity<Box>{}, names.checkArray, static_cast<int>(i)));
            this->*m.install = find(std::type_identity<Button>{}, names.installButton, -1);
            this->*m.uninstall = find(std::type_identity<Button>{}, names.uninstallButton, -1);
        }
    }

    // The group's check boxes, by option index.
    const std::vector<Box>& boxesOf(addons::GroupId id) const {
        return this->*members[static_cast<std::size_t>(id)].boxes;
    }
};

} // namespace quelvara::forms
