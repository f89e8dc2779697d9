#include "platform/windowstemporary.h"

#include "platform/temporarynames.h"
#include "platform/windowsfailures.h"
#include "platform/windowsidentity.h"
#include "platform/windowspaths.h"
#include "platform/windowswine.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quelvara::platform::windows {

namespace {

// Removes this program's temporary file `path`, no longer open, and tells whether it is gone.
bool removedNow(const std::wstring& path) {
    {
        Handle file(CreateFileW(forSystem(path).c_str(), GENERIC_READ | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (file.valid() && markLive(file.get()))
            removeOnClose(file.get(), true);
    }
    return GetFileAttributesW(forSystem(path).c_str()) == INVALID_FILE_ATTRIBUTES &&
           notThere(GetLastError());
}

// The mark's access time, as the system counts time: 100-nanosecond steps since 1601.
constexpr LONGLONG temporaryMarkTime() {
    constexpr LONGLONG from1601To1970 = 11644473600;
    return (temporaryMark + from1601To1970) * 10000000;
}

} // namespace

bool markTemporary(HANDLE file) {
    FILETIME mark;
    mark.dwLowDateTime = static_cast<DWORD>(temporaryMarkTime());
    mark.dwHighDateTime = static_cast<DWORD>(temporaryMarkTime() >> 32);
    return SetFileTime(file, nullptr, &mark, nullptr) != 0;
}

bool markedTemporary(HANDLE file) {
    FILE_BASIC_INFO basic{};
    return GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) &&
           basic.LastAccessTime.QuadPart == temporaryMarkTime();
}

bool markLive(HANDLE file) {
    OVERLAPPED first{};
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first) !=
           0;
}

bool removeOnClose(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

bool renameTo(HANDLE file, const std::wstring& path) {
    const std::wstring name =
        path.rfind(L"\\\\", 0) == 0 ? L"\\??\\UNC\\" + path.substr(2) : L"\\??\\" + path;
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    name.copy(rename->FileName, name.size());
    return SetFileInformationByHandle(file, FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

TemporaryFiles::TemporaryFiles() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    std::seed_seq seed{std::random_device{}(), static_cast<unsigned>(GetCurrentProcessId()),
                       static_cast<unsigned>(now.QuadPart),
                       static_cast<unsigned>(now.QuadPart >> 32)};
    random_.seed(seed);
}

TemporaryFiles::Temporary TemporaryFiles::create(const std::wstring& directory) {
    Temporary made;
    for (int attempt = 0; attempt < 100 && !made.file.valid(); ++attempt) {
        made.path = directory + wide(newTemporaryName(random_));
        made.file = Handle(CreateFileW(
            forSystem(made.path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
            CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!made.file.valid() && GetLastError() != ERROR_FILE_EXISTS)
            return made;
    }
    if (!made.file.valid())
        return made;
    if (!markLive(made.file.get()) || !removeOnClose(made.file.get(), true) ||
        !markTemporary(made.file.get())) {
        const DWORD code = GetLastError();
        made.file.close();
        DeleteFileW(forSystem(made.path).c_str());
        SetLastError(code);
    }
    return made;
}

void TemporaryFiles::sweep(const std::wstring& directory, const std::string& folded,
                           const std::vector<std::wstring>& names) {
    if (!swept_.insert(folded).second || names.empty())
        return;
    const std::optional<std::wstring> directoryPath = finalPathOf(directory);
    if (!directoryPath)
        return;
    for (const std::wstring& name : names) {
        Handle abandoned(CreateFileW(forSystem(directory + name).c_str(), GENERIC_READ | DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                     nullptr));
        if (abandoned.valid() && GetFileType(abandoned.get()) == FILE_TYPE_DISK &&
            markedTemporary(abandoned.get()) && ownedByThisUser(abandoned.get()) &&
            sameEntry(abandoned.get(), *directoryPath, name) && markLive(abandoned.get()))
            removeOnClose(abandoned.get(), true);
    }
}

const std::wstring* TemporaryFiles::kept(const std::string& folded) {
    const auto left = kept_.find(folded);
    if (left == kept_.end())
        return nullptr;
    if (!removedNow(left->second))
        return &left->second;
    kept_.erase(left);
    return nullptr;
}

void TemporaryFiles::keep(const std::string& folded, std::wstring path) {
    kept_[folded] = std::move(path);
}

} // namespace quelvara::platform::windows
