#include "platform/directories.h"

#include "platform/namerule.h"
#include "platform/process.h"
#include "platform/windowspaths.h"

#include <algorithm>
#include <vector>

#include <windows.h>

namespace quelvara::platform {

namespace {

std::string failure(const std::string& directory, DWORD code) {
    return windows::systemError("cannot read the directory " + displayName(directory), code);
}

} // namespace

std::string normalPath(std::string_view path) {
    const windows::FullPath full = windows::fullPath(path, workingDirectory());
    if (full.error)
        return std::string(path);
    return windows::utf8(full.path);
}

Listing listSubdirectories(const std::string& directory) {
    Listing listing;
    const windows::FullPath full = windows::fullPath(directory, workingDirectory());
    if (full.error) {
        listing.error = failure(directory, ERROR_INVALID_NAME);
        return listing;
    }
    const std::wstring pattern = full.path + (full.path.size() == full.top ? L"*" : L"\\*");
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(windows::forSystem(pattern).c_str(), FindExInfoBasic,
                                           &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // The top of an empty drive holds not even "." and "..".
        if (const DWORD code = GetLastError(); code != ERROR_FILE_NOT_FOUND)
            listing.error = failure(directory, code);
        return listing;
    }
    do {
        // Only "." and ".." are left out: on Windows a leading dot is an ordinary part of a
        // name (".steam"), hiding nothing.
        const std::wstring_view name(found.cFileName);
        if (name == L"." || name == L".." || !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        // A Unix name with a backslash under Wine: every path to it reaches another directory.
        if (name.find_first_of(L"\\/") != std::wstring_view::npos)
            continue;
        std::string utf8 = windows::utf8(found.cFileName);
        listing.entries.push_back({utf8, displayName(utf8)});
    } while (FindNextFileW(search, &found));
    const DWORD code = GetLastError();
    FindClose(search);
    if (code != ERROR_NO_MORE_FILES) {
        listing.error = failure(directory, code);
        listing.entries.clear(); // half a listing is none
        return listing;
    }
    sortByName(listing.entries);
    return listing;
}

} // namespace quelvara::platform
