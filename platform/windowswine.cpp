#include "platform/windowswine.h"

#include "platform/windowshandle.h"
#include "platform/windowsidentity.h"
#include "platform/windowspaths.h"

#include <optional>

namespace quelvara::platform::windows {

bool renamedAnyway(const std::wstring& temporary) {
    if (GetLastError() != ERROR_NOT_ENOUGH_MEMORY)
        return false;
    const bool gone = GetFileAttributesW(forSystem(temporary).c_str()) == INVALID_FILE_ATTRIBUTES &&
                      GetLastError() == ERROR_FILE_NOT_FOUND;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return gone;
}

bool sameEntry(HANDLE file, const std::wstring& directory, std::wstring_view spelling) {
    const std::optional<std::wstring> path = finalPath(file);
    if (!path)
        return false;
    const std::size_t slash = path->rfind(L'\\');
    return slash != std::wstring::npos && std::wstring_view(*path).substr(0, slash) == directory &&
           std::wstring_view(*path).substr(slash + 1) == spelling;
}

bool specialFile(const std::wstring& path, DWORD code) {
    if (code != ERROR_INVALID_PARAMETER)
        return false;
    const Handle special(CreateFileW(forSystem(path).c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return special.valid() && GetFileType(special.get()) != FILE_TYPE_DISK;
}

bool deleteRefused(const std::wstring& path) {
    const Handle alone(CreateFileW(forSystem(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return alone.valid() || GetLastError() != ERROR_SHARING_VIOLATION;
}

} // namespace quelvara::platform::windows
