#include "platform/windowstemporary.h"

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

// A name of its own for the new file beside the target, so that a leftover of an earlier run
// is never in the way.
std::wstring makeTemporaryName(std::size_t attempt) {
    static unsigned counter = 0;
    const unsigned long long seed =
        GetTickCount64() * 2654435761u + GetCurrentProcessId() * 40503u + ++counter + attempt;
    std::wstring name = L".quelvara-";
    for (int i = 0; i < 6; ++i)
        name += L"abcdefghijklmnopqrstuvwxyz0123456789"[(seed >> (5 * i)) % 36];
    return name;
}

// True for a name this program gives its temporary files: ".quelvara-" and six small letters
// or digits.
bool isTemporaryName(std::wstring_view name) {
    constexpr std::wstring_view mark = L".quelvara-";
    if (name.size() != mark.size() + 6 || name.substr(0, mark.size()) != mark)
        return false;
    for (const wchar_t c : name.substr(mark.size()))
        if (!((c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9')))
            return false;
    return true;
}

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

} // namespace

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

TemporaryFiles::Temporary TemporaryFiles::create(const std::wstring& directory) {
    Temporary made;
    for (std::size_t attempt = 0; attempt < 100 && !made.file.valid(); ++attempt) {
        made.path = directory + makeTemporaryName(attempt);
        made.file = Handle(CreateFileW(
            forSystem(made.path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
            CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!made.file.valid() && GetLastError() != ERROR_FILE_EXISTS)
            return made;
    }
    if (!made.file.valid())
        return made;
    if (!markLive(made.file.get()) || !removeOnClose(made.file.get(), true)) {
        const DWORD code = GetLastError();
        made.file.close();
        DeleteFileW(forSystem(made.path).c_str());
        SetLastError(code);
    }
    return made;
}

void TemporaryFiles::sweep(const std::wstring& directory, const std::string& folded) {
    if (!swept_.insert(folded).second)
        return;
    const std::optional<std::wstring> directoryPath = finalPathOf(directory);
    if (!directoryPath)
        return;
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW(forSystem(directory + L".quelvara-*").c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!isTemporaryName(found.cFileName) ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        Handle abandoned(
            CreateFileW(forSystem(directory + found.cFileName).c_str(), GENERIC_READ | DELETE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (abandoned.valid() && GetFileType(abandoned.get()) == FILE_TYPE_DISK &&
            sameEntry(abandoned.get(), *directoryPath, found.cFileName) &&
            markLive(abandoned.get()))
            removeOnClose(abandoned.get(), true);
    } while (FindNextFileW(search, &found));
    FindClose(search);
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
