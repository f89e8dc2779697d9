#pragma once
// The one rule by which the program compares file names. The game's own file system does not
// tell letter case apart, so two names are the same when they differ only in case; every other
// part of the program asks here rather than comparing names itself.

#include <string>
#include <string_view>

namespace quelvara::platform {

// True when a and b name the same file regardless of letter case. Names are UTF-8; each valid
// character is compared by its simple case folding (Unicode's one-to-one folding: "É" is "é",
// "ſ" is "s", final "ς" is "σ"; dotted and dotless i of Turkish stay apart from "i"), and a byte
// that is not part of valid UTF-8 compares as itself. No normalisation: "é" and "e" followed by
// a combining accent are different names, as they are on the game's file system.
bool sameName(std::string_view a, std::string_view b);

// A key for the same rule: sameName(a, b) exactly when foldName(a) == foldName(b). Valid UTF-8
// stays valid UTF-8; invalid bytes are kept as they are.
std::string foldName(std::string_view name);

} // namespace quelvara::platform
