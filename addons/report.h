#pragma once
// What the player is told when files could not be installed or uninstalled, before it is put
// in words: the failures grouped by what the file service told of them (a kind of trouble and
// the directory it is about, or else the system's own number for it), each group once, the
// named kinds first, with the files each cost. The words are the forms layer's
// (forms/texts.h); both front ends show them.

#include "addons/operations.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelvara::addons {

enum class Operation { Install, Uninstall };

// One reason and what it cost.
struct Trouble {
    Cause cause = Cause::Other;
    bool inSource = false; // it lies with the pack's side of a copy
    // No game directory was chosen: the files failed under the path field's first text.
    bool unchosen = false;
    std::string about{}; // the directory it is about, as the system spells it; may be empty
    // For a trouble of no named cause: the system's number for it, 0 where it gave none, and
    // its words for that number.
    int code = 0;
    std::string systemWords{};
    std::size_t count = 0;          // how many failures it stands for
    std::vector<std::string> files; // each once, in the order they failed: by name, or each
                                    // with its own whole reason where nothing else tells
    bool withReasons = false;       // `files` are reasons, not names
    bool operator==(const Trouble&) const = default;
};

struct Report {
    Operation operation = Operation::Install;
    std::vector<Trouble> troubles;
};

// The troubles in the order they first occurred: the named causes, then the system's numbers,
// then, together, the failures of which the service told nothing but its words. A failure
// under `unchosen` (the path field's first text, which names no directory) failed for want of
// a game directory, whatever the service made of it.
Report report(Operation operation, const Failures& failures, std::string_view unchosen);

} // namespace quelvara::addons
