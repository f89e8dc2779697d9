#pragma once
// What the add-on selection window's buttons do: each Install and UnInstall button runs its
// operation over its own group, reading that group's ticks when the operation asks for them,
// and tells the player what failed.

#include "addons/fileservices.h"
#include "addons/operations.h"
#include "addons/report.h"
#include "forms/texts.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace quelvara::model {

struct Press {
    addons::GroupId group;
    addons::Operation operation;
    friend constexpr bool operator==(const Press&, const Press&) = default;
};

// What a click on the named control of the selection window runs; nothing for a control that
// is no Install or UnInstall button.
std::optional<Press> pressOf(std::string_view control);

// Reads the tick of the group's check box at `index`.
using TickReader = std::function<addons::Tick(addons::GroupId group, std::size_t index)>;

// Runs the press: its operation over its group, each tick read through `tick` just before that
// option is handled, never copied beforehand. The failures, in the order they happened.
addons::Failures run(const Press& press, const TickReader& tick, const addons::Locations& where,
                     addons::FileServices& files);

// A click on the named control of the selection window, the whole of it but the showing: runs
// the button's operation, if it is an Install or UnInstall button, and gives what the player is
// to be shown then. Success says nothing; whatever failed comes in one message, by cause.
std::optional<forms::texts::Message> press(std::string_view control, const TickReader& tick,
                                           const addons::Locations& where,
                                           addons::FileServices& files);

} // namespace quelvara::model
