#pragma once
// The drives a player can pick from: on this platform the roots of the mounted file systems a
// player would use, the home directory, and the drive letters of the Wine prefix.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quelvara::platform {

struct Drive {
    std::string label; // what the drive list shows, e.g. "c: (Wine)", "/", "~ home"
    std::string root;  // the directory the drive opens at, a native absolute path
};

// What the list is made from, so that tests can hand in fixtures.
struct DriveSources {
    std::string mountTable; // the text of the mount table, in /proc/self/mounts form
    std::string home;       // the home directory, empty when unknown
    std::string winePrefix; // the Wine prefix directory, empty when unknown
};

DriveSources currentDriveSources();

std::vector<Drive> listDrives(const DriveSources& sources);

// The drive whose root holds `directory` most closely (the longest root that is a prefix of it).
std::optional<std::size_t> driveOf(const std::vector<Drive>& drives, const std::string& directory);

} // namespace quelvara::platform
