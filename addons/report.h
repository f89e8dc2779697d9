#pragma once
// What the player reads when files could not be installed or uninstalled: the failures grouped
// by their cause, each cause once and first, naming the directory it is about, then what the
// player can do about it and the files it cost. Both front ends show this.

#include "addons/operations.h"

#include <string>
#include <string_view>
#include <vector>

namespace quelvara::addons {

enum class Operation { Install, Uninstall };

// The path field's first text: the game directory until the player chooses one. It names no
// directory, so files that fail under it failed because no game directory was chosen.
inline constexpr std::string_view untouchedGameDirectory = "Your Subspace Path . .";

// One cause and what it cost.
struct Trouble {
    std::string text;               // what went wrong, where, and how many files it cost
    std::string advice;             // what the player can do, where that is clear; may be empty
    std::vector<std::string> files; // each once, in the order they failed
    bool withReasons = false;       // each file is named with its own reason, not by name alone
};

struct Report {
    std::string title; // for the message's title bar: the operation
    std::vector<Trouble> troubles;
};

// The causes in the order they first occurred. Failures of a kind the service could not name
// come last, together, each file with its own reason.
Report report(Operation operation, const Failures& failures);

// The report as text, as it is shown and copied: each cause with its advice on the line below,
// then its files indented, by name in one line or each with its reason in a line of its own; a
// blank line between causes.
std::string plainText(const Report& report);

} // namespace quelvara::addons
