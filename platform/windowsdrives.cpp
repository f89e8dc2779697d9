#include "platform/drives.h"

#include "platform/windowspaths.h"

#include <windows.h>

namespace quelvara::platform {

// The system's drive letters, labelled as the Windows drive list shows them: "c: [label]", or
// "c:" for a volume without a label.
std::vector<Drive> systemDrives() {
    std::vector<Drive> drives;
    // Asked once, with room for every letter ("a:\" and its end each, then the list's end): the
    // answer takes about a millisecond under Wine, and asking its size first took two.
    std::wstring roots(26 * 4 + 1, L'\0');
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(roots.size()), roots.data());
    roots.resize(length <= roots.size() ? length : 0);
    // An empty disk drive answers without asking the player to insert a disk.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    for (std::size_t at = 0; at < roots.size();) {
        const std::size_t end = roots.find(L'\0', at);
        const std::wstring root = roots.substr(at, end - at);
        at = end == std::wstring::npos ? roots.size() : end + 1;
        if (root.size() < 2 || root[1] != L':')
            continue;
        const wchar_t letter =
            root[0] >= L'A' && root[0] <= L'Z' ? root[0] + (L'a' - L'A') : root[0];
        std::string label = windows::utf8(std::wstring(1, letter)) + ":";
        // Asked of the opened top, not by name: by name, Wine tries to read the device behind a
        // drive such as Z: (all of the Unix side) and prints a complaint at every start.
        wchar_t volume[MAX_PATH + 1] = {};
        const HANDLE top = CreateFileW(root.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (top != INVALID_HANDLE_VALUE) {
            if (GetVolumeInformationByHandleW(top, volume, MAX_PATH + 1, nullptr, nullptr, nullptr,
                                              nullptr, 0) &&
                volume[0] != L'\0')
                label += " [" + windows::utf8(volume) + "]";
            CloseHandle(top);
        }
        drives.push_back({label, windows::utf8(root)});
    }
    SetThreadErrorMode(previousMode, nullptr);
    return drives;
}

std::optional<std::size_t> driveOf(const std::vector<Drive>& drives, const std::string& directory) {
    if (directory.size() < 2 || directory[1] != ':')
        return std::nullopt;
    const char letter = static_cast<char>(directory[0] | 0x20);
    for (std::size_t i = 0; i < drives.size(); ++i)
        if (drives[i].root.size() >= 2 && drives[i].root[1] == ':' &&
            (drives[i].root[0] | 0x20) == letter)
            return i;
    return std::nullopt;
}

} // namespace quelvara::platform
