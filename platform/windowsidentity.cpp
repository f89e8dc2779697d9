#include "platform/windowsidentity.h"

#include "platform/windowshandle.h"
#include "platform/windowspaths.h"

#include <vector>

namespace quelvara::platform::windows {

namespace {

// A call of the system's own library, which every process has loaded: asked by name, so that
// the program imports no further library for it.
template <typename Call> Call ntCall(const char* name) {
    return reinterpret_cast<Call>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll"), name)));
}

// The security identifiers this process's new files are owned by: the user's and the token's
// owner for new objects.
std::vector<std::vector<char>> ownSids() {
    using OpenToken = LONG(WINAPI*)(HANDLE, ACCESS_MASK, HANDLE*);
    using QueryToken = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    using SidLength = ULONG(WINAPI*)(void*);
    static const auto open = ntCall<OpenToken>("NtOpenProcessToken");
    static const auto query = ntCall<QueryToken>("NtQueryInformationToken");
    static const auto length = ntCall<SidLength>("RtlLengthSid");
    std::vector<std::vector<char>> sids;
    HANDLE token = nullptr;
    if (!open || !query || !length || open(GetCurrentProcess(), TOKEN_QUERY, &token) < 0)
        return sids;
    const Handle owned(token);
    constexpr int tokenUser = 1, tokenOwner = 4;
    for (const int kind : {tokenUser, tokenOwner}) {
        // Either answer starts with a pointer to the identifier, which lies in the same buffer.
        std::vector<char> buffer(1024);
        ULONG got = 0;
        if (query(token, kind, buffer.data(), static_cast<ULONG>(buffer.size()), &got) < 0)
            continue;
        void* sid = *reinterpret_cast<void**>(buffer.data());
        const auto* start = static_cast<const char*>(sid);
        sids.emplace_back(start, start + length(sid));
    }
    return sids;
}

} // namespace

std::optional<std::wstring> finalPath(HANDLE handle) {
    struct Name {
        USHORT length;
        USHORT maximum;
        wchar_t* buffer;
    };
    using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    static const auto query = ntCall<Query>("NtQueryObject");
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
    static const auto query = ntCall<Query>("NtQueryInformationFile");
    constexpr int fileInternalInformation = 6;
    LARGE_INTEGER index{};
    Status status{};
    if (!query || query(file, &status, &index, sizeof index, fileInternalInformation) < 0)
        return std::nullopt;
    return index.QuadPart;
}

bool ownedByThisUser(HANDLE file) {
    using QuerySecurity = LONG(WINAPI*)(HANDLE, SECURITY_INFORMATION, void*, ULONG, ULONG*);
    using GetOwner = LONG(WINAPI*)(void*, void**, BOOLEAN*);
    using SidLength = ULONG(WINAPI*)(void*);
    static const auto querySecurity = ntCall<QuerySecurity>("NtQuerySecurityObject");
    static const auto getOwner = ntCall<GetOwner>("RtlGetOwnerSecurityDescriptor");
    static const auto length = ntCall<SidLength>("RtlLengthSid");
    static const std::vector<std::vector<char>> own = ownSids();
    if (!querySecurity || !getOwner || !length)
        return false;
    std::vector<char> descriptor(4096);
    ULONG needed = 0;
    if (querySecurity(file, OWNER_SECURITY_INFORMATION, descriptor.data(),
                      static_cast<ULONG>(descriptor.size()), &needed) < 0)
        return false;
    void* owner = nullptr;
    BOOLEAN defaulted = FALSE;
    if (getOwner(descriptor.data(), &owner, &defaulted) < 0 || !owner)
        return false;
    const auto* start = static_cast<const char*>(owner);
    const std::vector<char> sid(start, start + length(owner));
    for (const std::vector<char>& mine : own)
        if (mine == sid)
            return true;
    return false;
}

} // namespace quelvara::platform::windows
