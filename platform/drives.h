#pragma once
// The drives a player can pick from: on Windows the system's drive letters, elsewhere the roots
// of the mounted file systems, the home directory and the letters of the Wine prefix.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quelvara::platform {

struct Drive {
    std::string label; // what the drive list shows: "c: [System]", "c:" on Windows; "/", "~ (home)"
    std::string root;  // the directory the drive opens at, a native absolute path
};

// The drives of this machine, in the order the drive list shows them.
std::vector<Drive> systemDrives();

// The drive whose root holds `directory` most closely (the longest root that is a prefix of it).
std::optional<std::size_t> driveOf(const std::vector<Drive>& drives, const std::string& directory);

} // namespace quelvara::platform
