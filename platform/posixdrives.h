#pragma once
// The drive list on POSIX systems: the roots of the mounted file systems a player would use, the
// home directory, and the drive letters of the Wine prefix.

#include "platform/drives.h"

#include <string>
#include <vector>

namespace quelvara::platform {

// What the list is made from, so that tests can hand in fixtures.
struct DriveSources {
    std::string mountTable; // the text of the mount table, in /proc/self/mounts form
    std::string home;       // the home directory, empty when unknown
    std::string winePrefix; // the Wine prefix directory, empty when unknown
};

DriveSources currentDriveSources();

std::vector<Drive> listDrives(const DriveSources& sources);

} // namespace quelvara::platform
