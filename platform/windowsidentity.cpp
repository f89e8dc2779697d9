#include "platform/windowsidentity.h"

#include "platform/windowshandle.h"
#include "platform/windowspaths.h"

#include <vector>

namespace quelvara::platform::windows {

std::optional<std::wstring> finalPath(HANDLE handle) {
    struct Name {
        USHORT length;
        USHORT maximum;
        wchar_t* buffer;
    };
    using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    static const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll"), "NtQueryObject")));
    constexpr int objectNameInformation = 1;
    if (!query)
        return std::nullopt;
    std::vector<char> buffer(sizeof(Name) + 65536 * sizeof(wchar_t));
    ULONG got = 0;
    if (query(handle, objectNameInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
              &got) < 0)
        return std::nullopt;
    const auto* name = reinterpret_cast<const Name*>(buffer.data());
    return std::wstring(name->buffer, name->length / sizeof(wchar_t));
}

std::optional<std::wstring> finalPathOf(const std::wstring& path) {
    Handle opened(CreateFileW(forSystem(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!opened.valid())
        return std::nullopt;
    return finalPath(opened.get());
}

std::optional<Identity> identity(HANDLE file) {
    struct Status {
        LONG status;
        ULONG_PTR information;
    };
    using Query = LONG(WINAPI*)(HANDLE, Status*, void*, ULONG, int);
    static const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll"), "NtQueryInformationFile")));
    constexpr int fileInternalInformation = 6;
    LARGE_INTEGER index{};
    Status status{};
    if (!query || query(file, &status, &index, sizeof index, fileInternalInformation) < 0)
        return std::nullopt;
    return index.QuadPart;
}

} // namespace quelvara::platform::windows
