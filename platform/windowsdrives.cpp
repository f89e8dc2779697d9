#include "platform/drives.h"

#include <windows.h>

namespace quelvara::platform {

// The system's drive letters; the drive list's own labels come with the drive list.
std::vector<Drive> systemDrives() {
    std::vector<Drive> drives;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i)
        if (mask & (DWORD{1} << i)) {
            const char letter = static_cast<char>('a' + i);
            drives.push_back({std::string(1, letter) + ":", std::string(1, letter - 32) + ":\\"});
        }
    return drives;
}

std::optional<std::size_t> driveOf(const std::vector<Drive>& drives, const std::string& directory) {
    if (directory.size() < 2 || directory[1] != ':')
        return std::nullopt;
    const char letter = static_cast<char>(directory[0] | 0x20);
    for (std::size_t i = 0; i < drives.size(); ++i)
        if (!drives[i].root.empty() && (drives[i].root[0] | 0x20) == letter)
            return i;
    return std::nullopt;
}

} // namespace quelvara::platform
