#pragma once
// Listing and opening directories for the directory list.

#include <optional>
#include <string>
#include <vector>

namespace quelvara::platform {

struct Subdirectory {
    std::string name;    // the name as stored on disk (raw bytes; not necessarily valid UTF-8)
    std::string display; // the name as shown: valid UTF-8, invalid bytes replaced
};

// The subdirectories of `directory` (links to directories included, dot-directories left out),
// sorted regardless of letter case; an error text when the directory cannot be read.
struct Listing {
    std::vector<Subdirectory> entries;
    std::optional<std::string> error;
};
Listing listSubdirectories(const std::string& directory);

} // namespace quelvara::platform
