#pragma once
// Path texts on Windows: the program's UTF-8 texts and the system's UTF-16 ones, the system's
// reasons in the player's language, and texts in the game's form made into full Windows paths.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

namespace quelvara::platform::windows {

// The one converter between the program's texts and the system's: a lone surrogate in a name
// travels through both ways unchanged (platform/utf8.h).
std::wstring wide(std::string_view text);
std::string utf8(std::wstring_view text);

// "<what>: <the system's words for the error code>", in the language of the player's Windows,
// as UTF-8.
std::string systemError(const std::string& what, DWORD code);
// The system's words for the error code alone.
std::string systemWords(DWORD code);

// The process's working directory, as the system spells it.
std::wstring currentDirectory();

// A full Windows path: backslashes only, runs of separators as one, "." and ".." resolved by
// name (as the system itself does), a top of "C:\" or "\\server\share\".
struct FullPath {
    std::wstring path;
    std::size_t top = 0;              // the length of the top, up to and with its closing backslash
    std::optional<std::string> error; // why the text names no path
};

// A text in the game's form (platform/pathmap.h) as a full path: "C:x" counts as "C:\x", a text
// that starts with one separator starts at the top of the working directory's drive, and any
// other text that is not "\\server\share..." is relative to the working directory.
FullPath fullPath(std::string_view text, const std::string& workingDirectory);

// The path as the system's calls take it: in the long form, beyond the classic length limit and
// with every name kept as it is (a trailing dot or blank included).
std::wstring forSystem(const std::wstring& path);

} // namespace quelvara::platform::windows
