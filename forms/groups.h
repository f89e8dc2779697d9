#pragma once
// Which controls of the selection window belong to each add-on group: its frame, its array of
// check boxes (one for each option, at the option's index) and its two buttons.

#include "addons/catalogue.h"

#include <array>
#include <cstddef>
#include <string_view>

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

} // namespace quelvara::forms
