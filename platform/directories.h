#pragma once
// Listing and opening directories for the directory list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvara::platform {

struct Subdirectory {
    std::string name;    // the name as stored on disk (raw bytes; not necessarily valid UTF-8)
    std::string display; // the name as shown: valid UTF-8, invalid bytes replaced
};

// The subdirectories of `directory` (links to directories included; "." and "..", and on POSIX
// systems every name that starts with a dot, left out),
// sorted regardless of letter case; an error text when the directory cannot be read.
struct Listing {
    std::vector<Subdirectory> entries;
    std::optional<std::string> error;
};
Listing listSubdirectories(const std::string& directory);

// `path` made absolute (from the working directory) and plain: runs of separators count as
// one, "." and ".." are resolved by name, and only the top ends in a separator ("/"; on Windows
// "C:\", where every separator becomes a backslash).
std::string normalPath(std::string_view path);

// A name or path as shown: valid UTF-8 is kept, each byte that is not replaced by U+FFFD.
std::string displayName(std::string_view raw);

// Sorts a listing the one way both systems show it: by the name rule's folded names, by
// character; names the same regardless of case keep one fixed order, by their bytes.
void sortByName(std::vector<Subdirectory>& entries);

} // namespace quelvara::platform
