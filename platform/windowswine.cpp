#include "platform/windowswine.h"

#include "platform/namerule.h"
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

bool sameEntry(HANDLE file, const std::wstring& directory, std::wstring_view name) {
    const std::optional<std::wstring> path = finalPath(file);
    if (!path)
        return false;
    const std::size_t slash = path->rfind(L'\\');
    if (slash == std::wstring::npos)
        return false;
    return sameName(utf8(std::wstring_view(*path).substr(0, slash)), utf8(directory)) &&
           sameName(utf8(std::wstring_view(*path).substr(slash + 1)), utf8(name));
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
