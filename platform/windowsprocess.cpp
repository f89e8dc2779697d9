#include "platform/process.h"

#include "platform/pathmap.h"

#include <windows.h>

namespace quelvara::platform {

namespace {

std::string narrow(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

} // namespace

std::string programDirectory() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return {};
    // "C:\" keeps its separator: the top of a drive.
    return narrow(path.substr(0, slash == 2 && path[1] == L':' ? slash + 1 : slash));
}

std::string workingDirectory() {
    std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
    path.resize(GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data()));
    return narrow(path);
}

// Drive letters are the system's own: there is no prefix to map them through.
std::string winePrefix() {
    return {};
}

MappingContext currentMappingContext() {
    return {workingDirectory(), {}};
}

} // namespace quelvara::platform
