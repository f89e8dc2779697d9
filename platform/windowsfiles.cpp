#include "platform/systemfiles.h"

#include <utility>

// The system itself knows drive letters and matches names regardless of letter case, so the
// texts go to it as they are.
#include <windows.h>

namespace quelvara::platform {

namespace {

std::wstring wide(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

std::string lastError(const std::string& what) {
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, GetLastError(), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = text ? text : "unknown error";
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    return what + ": " + reason;
}

} // namespace

struct SystemFileServices::State {
    MappingContext context;
};

SystemFileServices::SystemFileServices() : SystemFileServices(currentMappingContext()) {}

SystemFileServices::SystemFileServices(MappingContext context)
    : state_(new State{std::move(context)}) {}

SystemFileServices::~SystemFileServices() = default;

std::size_t SystemFileServices::directoryScans() const {
    return 0;
}

addons::Error SystemFileServices::copyFile(const std::string& source, const std::string& target) {
    const std::wstring to = wide(target);
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return target + ": the file is read-only";
    const std::wstring temporary = to + L".quelvara-new";
    if (!CopyFileW(wide(source).c_str(), temporary.c_str(), FALSE))
        return lastError(source);
    if (!MoveFileExW(temporary.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        std::string error = lastError(target);
        DeleteFileW(temporary.c_str());
        return error;
    }
    return std::nullopt;
}

addons::Existence SystemFileServices::fileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return {attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY),
            std::nullopt};
}

addons::Error SystemFileServices::deleteFile(const std::string& path) {
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return path + ": the file is read-only";
    if (!DeleteFileW(name.c_str()))
        return lastError(path);
    return std::nullopt;
}

} // namespace quelvara::platform
