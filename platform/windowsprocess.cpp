#include "platform/process.h"

#include "platform/pathmap.h"
#include "platform/windowspaths.h"

#include <windows.h>

namespace quelvara::platform {

using windows::utf8;

std::string programDirectory() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return {};
    // "C:\" keeps its separator: the top of a drive.
    return utf8(path.substr(0, slash == 2 && path[1] == L':' ? slash + 1 : slash));
}

std::string workingDirectory() {
    return utf8(windows::currentDirectory());
}

// Drive letters are the system's own: there is no prefix to map them through.
std::string winePrefix() {
    return {};
}

MappingContext currentMappingContext() {
    return {workingDirectory(), {}};
}

} // namespace quelvara::platform
