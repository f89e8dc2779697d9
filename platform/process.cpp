/*
 * Finds the directory of the running program's file and the current directory, once through the
 * Windows API and once through POSIX calls. The Windows half receives UTF-16 and passes it through
 * narrow() to return UTF-8, while the other half returns the system's bytes unchanged. No result
 * is stored, so a later call sees a changed working directory.
 */
#include "platform/process.h"

#ifdef _WIN32

#include <windows.h>

namespace quelvara::platform {

namespace {

std::string narrow(const std::wstring& text) {
    // This first call only measures. The explicit size keeps a terminator out of the count, and
    // empty text gives 0 and so an empty string.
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
    // The sizing call counts the terminating null but this one does not, so the resize drops it.
    path.resize(GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data()));
    return narrow(path);
}

} // namespace quelvara::platform

#else

#include <cerrno>
#include <climits>
#include <vector>

#include <unistd.h>

namespace quelvara::platform {

std::string programDirectory() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
        // may hold only part of it and is doubled.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<std::size_t>(length));
            const std::size_t slash = path.rfind('/');
            if (slash == std::string::npos)
                return {};
            return slash == 0 ? "/" : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string workingDirectory() {
    std::vector<char> buffer(PATH_MAX);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace quelvara::platform

#endif
