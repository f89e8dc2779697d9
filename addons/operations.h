#pragma once
// Install and uninstall: the only code that changes files. Each works over one add-on group and
// the tick states of that group's check boxes.

#include "addons/catalogue.h"
#include "addons/fileservices.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quelvara::addons {

enum class Tick { Unticked, Ticked, Greyed };

// Reads the tick of one option, by index, at the moment that option is handled.
using Selection = std::function<Tick(std::size_t index)>;

// Where the files are. Each is read afresh for every path built on it.
struct Locations {
    std::function<std::string()> gameDirectory;
    std::function<std::string()> packDirectory;
};

struct Failure {
    enum class Action { Copy, Check, Delete };
    Action action;
    std::string source; // the pack file, for a copy; empty otherwise
    std::string path;   // the game-directory path that was to be written, tested or deleted
    std::string reason;
    // What kind of trouble it was, as the file service told; see Problem.
    Cause cause = Cause::Other;
    std::string about;
    bool inSource = false;
    int code = 0;
    std::string systemWords{};
};

using Failures = std::vector<Failure>;

// Copies every file of each ticked option, options by ascending index, files in catalogue order.
// A failing file does not stop the rest; what failed is returned, in the order it happened.
Failures install(const AddonGroup& group, const Selection& ticks, const Locations& where,
                 FileServices& files);

// Deletes, for each ticked option, every installed file of it that exists in the game directory.
Failures uninstall(const AddonGroup& group, const Selection& ticks, const Locations& where,
                   FileServices& files);

// One readable line per failure, for the message the player sees.
std::string describe(const Failure& failure);

} // namespace quelvara::addons
