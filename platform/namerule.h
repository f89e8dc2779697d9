#pragma once
// The one rule by which the program compares file names. The game's own file systems do not
// tell letter case apart, so two names are the same when they differ only in case; every other
// part of the program asks here rather than comparing names itself.

#include <string>
#include <string_view>

namespace quelvara::platform {

// True when a and b name the same file on the game's file systems. Names are UTF-8. They are
// compared the way Windows, NTFS, exFAT and Wine compare them: character by character through
// one upper-case table, not by Unicode case folding. A character and its simple upper case are
// the same only when that upper case has the character as its simple lower case again, so "é"
// is "É" and "ǆ" is "Ǆ", while LONG S "ſ" is not "s", KELVIN SIGN is not "k", MICRO SIGN is not
// "μ", final "ς" is not "σ", "ß" is not "ẞ" and Turkish dotted and dotless i stay apart from
// "i". Characters beyond the Basic Multilingual Plane are never matched in another case (the
// table has one entry per UTF-16 unit). The table is the program's own (platform/casefolding.inc,
// written from the C library's Unicode data), the same on every system. A byte that is not part
// of valid UTF-8 compares as itself. No normalisation: "é" and "e" followed by a combining
// accent are different names.
bool sameName(std::string_view a, std::string_view b);

// A key for the same rule: sameName(a, b) exactly when foldName(a) == foldName(b). It holds the
// small letter of every pair the rule matches, so ASCII names give their lower-case spelling.
// Valid UTF-8 stays valid UTF-8; invalid bytes are kept as they are.
std::string foldName(std::string_view name);

} // namespace quelvara::platform
