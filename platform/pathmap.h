#pragma once
// How the game's path texts reach real files. A text such as "C:\Games\SubSpace\disp.bm2" or
// "/home/p/SubSpace\disp.bm2" is first parsed on its own (no disk involved), then resolved one
// name at a time against the file system, matching each name regardless of letter case.
//
// The rules, in the game's terms:
// - Both "\" and "/" separate names, and a run of them counts as one, so a drive root joined
//   with a name ("C:\" + "\x") works.
// - "X:" at the start is a drive letter of the player's Wine prefix, mapped through the link
//   "<prefix>/dosdevices/x:" as Wine does; "C:x" counts as "C:\x" (no per-drive current
//   directory here). A letter without such a link is an error naming the letter.
// - A text starting with a separator starts at the top of the file system (on Windows, the top
//   of the current drive). On POSIX systems a text that is "~", or starts with "~" and a
//   separator, starts in the home directory, as the drive list's "~ (home)" does; "~x" is a
//   name like any other, and so is "~" where no home directory is known. Any other text is relative
//   to the working directory, the path field's prompt "Your Subspace Path . ." included, which then
//   simply names no directory.
// - In a text with a drive letter, "." and ".." go by the names alone, as under Windows, and
//   ".." at the drive's top stays there: "C:\..\Games" is "C:\Games". In any other text they
//   are handed to the system as they stand, so ".." leaves the real directory reached so far.
//   Blanks are part of a name; nothing is trimmed.
// - Each name is first looked up as written. Only when it is absent, or the file system itself
//   matched it regardless of case, are the directory's names compared by the name rule
//   (platform/namerule.h); among several case-variants the smallest in byte order is taken. A
//   name that matches nothing is created as written.
// - On POSIX systems the lone surrogate U+DC00 plus a byte (a backslash, or 0x80 to 0xFF) in a
//   name, in its three-byte form, stands for that byte (platform/utf8.h): so the path field
//   names a directory the list offers whose name a text cannot carry as it is, and no other.
//   Every valid character, private ones included, stands for itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvara::platform {

// What a relative text and a drive letter resolve against; the running program's own is
// currentMappingContext() (platform/process.h).
struct MappingContext {
    std::string workingDirectory; // native absolute path; relative texts start here
    std::string winePrefix;       // drive letters map through its "dosdevices"; empty: none do
    std::string homeDirectory{};  // native absolute path where "~" leads; empty: nowhere
};

// A path text taken apart, before anything is looked up.
struct PathText {
    enum class Kind { Absolute, Drive, Relative, Home };
    Kind kind = Kind::Relative;
    char drive = 0;                      // the letter in lower case, for Kind::Drive
    std::vector<std::string> components; // the names in order; "." and ".." kept

    bool operator==(const PathText&) const = default;
};

struct ParsedPath {
    PathText path;
    std::optional<std::string> error; // why the text names no path: NUL byte, too long (as
                                      // the native path or name it stands for)
    bool tooLong = false;             // a name in it, or the whole text, is longer than taken
};

ParsedPath parsePath(std::string_view text);

} // namespace quelvara::platform
