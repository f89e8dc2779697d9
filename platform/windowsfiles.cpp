#include "platform/systemfiles.h"

#include "platform/namerule.h"
#include "platform/windowspaths.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

// The system itself knows drive letters and matches names regardless of letter case: the texts
// go to it as full paths, only their separators and dot names made plain.
#include <windows.h>

namespace quelvara::platform {

namespace {

using windows::forSystem;
using windows::FullPath;
using windows::systemError;
using windows::systemWords;
using windows::utf8;

constexpr DWORD hiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid())
            CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now and tells whether the close worked: a late write error shows up here.
    bool close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE handle_;
};

std::string text(const FullPath& full, std::size_t length = std::wstring::npos) {
    return utf8(std::wstring_view(full.path).substr(0, length));
}

// The directory that holds `full`'s last name, as a text; the top keeps its backslash.
std::string directoryOf(const FullPath& full) {
    const std::size_t slash = full.path.rfind(L'\\');
    return text(full, slash == std::wstring::npos || slash < full.top ? full.top : slash);
}

// Why the system could not find `full`: the first directory on the way that is missing or no
// directory, or else the file itself.
addons::Problem notFound(const FullPath& full, DWORD code) {
    using addons::Cause;
    if (GetFileAttributesW(forSystem(full.path.substr(0, full.top)).c_str()) ==
        INVALID_FILE_ATTRIBUTES) {
        const DWORD topCode = GetLastError();
        // The drive itself is missing: named as the player writes it, without its backslash.
        std::string drive = text(full, full.top);
        if (drive.size() > 1 && drive.back() == '\\')
            drive.pop_back();
        return {systemError(text(full, full.top), topCode == ERROR_FILE_NOT_FOUND
                                                      ? DWORD{ERROR_PATH_NOT_FOUND}
                                                      : topCode),
                Cause::MissingDrive, drive};
    }
    for (std::size_t end = full.path.find(L'\\', full.top); end != std::wstring::npos;
         end = full.path.find(L'\\', end + 1)) {
        const DWORD attributes = GetFileAttributesW(forSystem(full.path.substr(0, end)).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD wayCode = GetLastError();
            const bool missing = wayCode == ERROR_FILE_NOT_FOUND || wayCode == ERROR_PATH_NOT_FOUND;
            return {systemError(text(full, end), missing ? DWORD{ERROR_PATH_NOT_FOUND} : wayCode),
                    missing ? Cause::MissingDirectory : Cause::Other, text(full, end)};
        }
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return {systemError(text(full, end), ERROR_DIRECTORY), Cause::MissingDirectory,
                    text(full, end)};
    }
    return {
        systemError(text(full), code == ERROR_PATH_NOT_FOUND ? DWORD{ERROR_FILE_NOT_FOUND} : code),
        Cause::MissingFile, directoryOf(full)};
}

bool notThere(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_DIRECTORY;
}

// The reason for a failed call on `full`, the missing part named where something was missing,
// with the kind of trouble the player's message groups failures by.
addons::Problem refused(const FullPath& full, DWORD code) {
    if (notThere(code))
        return notFound(full, code);
    addons::Cause cause = addons::Cause::Other;
    std::string about = directoryOf(full);
    if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) {
        cause = addons::Cause::NoSpace;
    } else if (code == ERROR_WRITE_PROTECT) {
        cause = addons::Cause::ReadOnlyDirectory;
    } else if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
               code == ERROR_USER_MAPPED_FILE) {
        cause = addons::Cause::InUse;
    } else if (code == ERROR_FILENAME_EXCED_RANGE || code == ERROR_BUFFER_OVERFLOW) {
        cause = addons::Cause::NameTooLong;
        about = text(full);
    }
    return addons::Problem(systemError(text(full), code), cause, std::move(about))
        .withCode(static_cast<int>(code), systemWords(code));
}

// A directory, or a link to one, stands at the name of the file: the player sees a folder there.
addons::Problem folderInTheWay(const FullPath& full, const char* what) {
    return {text(full) + what, addons::Cause::FolderInTheWay, directoryOf(full)};
}

addons::Problem readOnly(const FullPath& full) {
    return {text(full) + ": the file is read-only", addons::Cause::ReadOnlyFile, directoryOf(full)};
}

// A copy's trouble that lies with the pack file.
addons::Problem inSource(addons::Problem problem) {
    problem.inSource = true;
    return problem;
}

// A name of its own for the new file beside the target, so that a leftover of an earlier run
// is never in the way.
std::wstring temporaryName(std::size_t attempt) {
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
bool temporaryFileName(std::wstring_view name) {
    constexpr std::wstring_view mark = L".quelvara-";
    if (name.size() != mark.size() + 6 || name.substr(0, mark.size()) != mark)
        return false;
    for (const wchar_t c : name.substr(mark.size()))
        if (!((c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9')))
            return false;
    return true;
}

// The mark of a temporary file that a copy is still writing, the same for this program on every
// system: a lock on its first byte, held for its whole life. Taken without waiting.
bool lockFirstByte(HANDLE file) {
    OVERLAPPED first{};
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first) !=
           0;
}

// Whether the file goes when its last handle closes: a temporary file is so from its making
// until it takes its target's name, so that a killed run leaves nothing.
bool removeOnClose(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// Gives the open file `file` the full path `path`, replacing what is there (a link itself, not
// what it points to).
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

// Whether a rename of the temporary file `temporary` that the system called a failure was made
// all the same: Wine renames, then looks the new name up again and answers "not enough memory"
// when another program has removed the file in between. The temporary file's name is gone then.
bool renamedAnyway(const std::wstring& temporary) {
    if (GetLastError() != ERROR_NOT_ENOUGH_MEMORY)
        return false;
    const bool gone = GetFileAttributesW(forSystem(temporary).c_str()) == INVALID_FILE_ATTRIBUTES &&
                      GetLastError() == ERROR_FILE_NOT_FOUND;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return gone;
}

// The system's name of an open file or directory, every link on the way followed. Asked of the
// object itself: the documented call for it gives up beyond the classic length limit under Wine.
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

// Whether the open `file`, opened by its name `name` in the directory whose final path is
// `directory`, is the entry of that name itself and not what a link there points to. Wine
// opens the target of a Unix link whatever the flags, and gives no attribute that tells a
// link to a file; only the path the open file ends at shows it.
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

// Which file an open handle is, among the entries of one directory (one volume): its index on
// that volume. Asked of the file alone: the call that also gives the volume's serial number
// makes Wine look at the volume each time.
using Identity = LONGLONG;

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

// A new temporary file in `directory` (a path ending in a backslash), locked as live and
// removed on close until told otherwise; its path in `made`.
HANDLE newTemporary(const std::wstring& directory, std::wstring& made) {
    HANDLE created = INVALID_HANDLE_VALUE;
    for (std::size_t attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        made = directory + temporaryName(attempt);
        created =
            CreateFileW(forSystem(made).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return INVALID_HANDLE_VALUE;
    }
    if (created == INVALID_HANDLE_VALUE)
        return created;
    if (!lockFirstByte(created) || !removeOnClose(created, true)) {
        const DWORD code = GetLastError();
        CloseHandle(created);
        DeleteFileW(forSystem(made).c_str());
        SetLastError(code);
        return INVALID_HANDLE_VALUE;
    }
    return created;
}

// Removes the temporary files that copies killed part-way left in `directory` (a path ending in
// a backslash): only those whose lock this process can take itself, so never one that another
// run, of this program on either system, is still writing.
void sweepAbandoned(const std::wstring& directory) {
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
        if (!temporaryFileName(found.cFileName) ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        Handle abandoned(
            CreateFileW(forSystem(directory + found.cFileName).c_str(), GENERIC_READ | DELETE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (abandoned.valid() && GetFileType(abandoned.get()) == FILE_TYPE_DISK &&
            sameEntry(abandoned.get(), *directoryPath, found.cFileName) &&
            lockFirstByte(abandoned.get()))
            removeOnClose(abandoned.get(), true);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The names of one directory as they are spelt on its volume, each by its folded form; empty for
// a name spelt more than one way there, whose variant the system picks itself when replacing it
// (the one it opens, which the listing's order does not tell).
using Spellings = std::map<std::string, std::wstring>;

// The spellings of `directory` (a path ending in a backslash) where its volume matches names
// regardless of case itself, told by `name`, a name there: looked up in other letters, the
// system answers with the volume's spelling, unless the volume found the name itself. None
// elsewhere: the system then finds the spelling of a name it replaces itself, and a listing of
// a large directory would cost every install.
std::optional<Spellings> foldingSpellings(const std::wstring& directory, std::wstring_view name) {
    std::wstring other(name);
    for (wchar_t& c : other)
        c = (c >= L'a' && c <= L'z')   ? c - L'a' + L'A'
            : (c >= L'A' && c <= L'Z') ? c - L'A' + L'a'
                                       : c;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(forSystem(directory + other).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FindClose(search);
    if (other == name || other != found.cFileName)
        return std::nullopt;
    Spellings spellings;
    search = FindFirstFileExW(forSystem(directory + L"*").c_str(), FindExInfoBasic, &found,
                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return spellings;
    do {
        if (const auto [spelt, added] =
                spellings.try_emplace(foldName(utf8(found.cFileName)), found.cFileName);
            !added)
            spelt->second.clear();
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return spellings;
}

// Removes this program's temporary file `path`, no longer open, and tells whether it is gone.
bool removedNow(const std::wstring& path) {
    {
        Handle file(CreateFileW(forSystem(path).c_str(), GENERIC_READ | DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (file.valid() && lockFirstByte(file.get()))
            removeOnClose(file.get(), true);
    }
    return GetFileAttributesW(forSystem(path).c_str()) == INVALID_FILE_ATTRIBUTES &&
           notThere(GetLastError());
}

// The kind of trouble a refused replacement of `full` met: the system refuses to replace a file
// that another program holds as it refuses a directory that may not be changed.
addons::Problem replaceRefused(const FullPath& full, DWORD code) {
    addons::Problem problem = refused(full, code);
    if (code != ERROR_ACCESS_DENIED)
        return problem;
    const Handle held(CreateFileW(forSystem(full.path).c_str(), DELETE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    problem.cause = !held.valid() && GetLastError() == ERROR_SHARING_VIOLATION
                        ? addons::Cause::InUse
                        : addons::Cause::ReadOnlyDirectory;
    return problem;
}

} // namespace

struct SystemFileServices::State {
    MappingContext context;
    std::set<std::string> swept; // the directories whose abandoned temporary files are gone
    // The spellings of each directory a file was replaced in, by its folded path, read at the
    // first replacement there: a replaced file keeps the spelling its name had, which a volume
    // that matches names regardless of case would otherwise give up for the catalogue's. A name
    // spelt otherwise since then only takes its earlier spelling back.
    std::map<std::string, std::optional<Spellings>> spellings;
    // The temporary file a refused copy could not remove, by its directory's folded path: while
    // it cannot be removed, that directory takes new entries and lets none go, and no copy there
    // makes another.
    std::map<std::string, std::wstring> leftovers;
    // The system's final path of each directory a delete was in, to tell a link from a file; a
    // stale one only makes a delete take the longer, equally safe way.
    std::map<std::wstring, std::wstring> finalPaths;
};

SystemFileServices::SystemFileServices() : SystemFileServices(currentMappingContext()) {}

SystemFileServices::SystemFileServices(MappingContext context)
    : state_(new State{std::move(context), {}, {}, {}, {}}) {}

SystemFileServices::~SystemFileServices() = default;

std::size_t SystemFileServices::directoryScans() const {
    return 0;
}

addons::Error SystemFileServices::copyFile(const std::string& source, const std::string& target) {
    const FullPath from = windows::fullPath(source, state_->context.workingDirectory);
    if (from.error)
        return inSource(*from.error);
    const FullPath to = windows::fullPath(target, state_->context.workingDirectory);
    if (to.error)
        return to.error;

    const DWORD sourceAttributes = GetFileAttributesW(forSystem(from.path).c_str());
    if (sourceAttributes == INVALID_FILE_ATTRIBUTES)
        return inSource(refused(from, GetLastError()));
    if (sourceAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return inSource(folderInTheWay(from, ": is a directory"));
    Handle in(CreateFileW(forSystem(from.path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in.valid())
        return inSource(refused(from, GetLastError()));
    if (GetFileType(in.get()) != FILE_TYPE_DISK)
        return inSource(text(from) + ": not an ordinary file");

    // A replaced game file keeps its hidden and system attributes; nothing else of the old
    // file's or the pack file's attributes comes along.
    DWORD kept = 0;
    const DWORD targetAttributes = GetFileAttributesW(forSystem(to.path).c_str());
    if (targetAttributes == INVALID_FILE_ATTRIBUTES) {
        if (const DWORD code = GetLastError(); code != ERROR_FILE_NOT_FOUND)
            return refused(to, code);
    } else {
        // Wine takes a link to a directory for the directory: it replaces none, and a delete or
        // a rename through the link would act on the directory it leads to.
        if (targetAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return folderInTheWay(to, targetAttributes & FILE_ATTRIBUTE_REPARSE_POINT
                                          ? ": is a link to a directory, which cannot be replaced"
                                          : ": is a directory");
        if (targetAttributes & FILE_ATTRIBUTE_READONLY)
            return readOnly(to);
        kept = targetAttributes & hiddenOrSystem;
    }

    const std::size_t slash = to.path.rfind(L'\\');
    const std::wstring directory = to.path.substr(0, slash < to.top ? to.top : slash + 1);
    const std::string folded = foldName(utf8(directory));
    if (const auto left = state_->leftovers.find(folded); left != state_->leftovers.end()) {
        if (!removedNow(left->second)) {
            FullPath inside = to;
            inside.path = to.path.substr(0, slash < to.top ? to.top : slash);
            return addons::Problem(systemError(text(inside), ERROR_ACCESS_DENIED) + " " +
                                       text({left->second, to.top, {}}) +
                                       " could not be removed, nor can a new file be.",
                                   addons::Cause::ReadOnlyDirectory, text(inside));
        }
        state_->leftovers.erase(left);
    }
    if (state_->swept.insert(folded).second)
        sweepAbandoned(directory);
    std::wstring onDisk = to.path;
    if (targetAttributes != INVALID_FILE_ATTRIBUTES) {
        const std::wstring_view name = std::wstring_view(to.path).substr(directory.size());
        auto [read, first] = state_->spellings.try_emplace(folded);
        if (first)
            read->second = foldingSpellings(directory, name);
        if (read->second)
            if (const auto spelt = read->second->find(foldName(utf8(name)));
                spelt != read->second->end() && !spelt->second.empty())
                onDisk = directory + spelt->second;
    }
    std::wstring temporary;
    const HANDLE created = newTemporary(directory, temporary);
    if (created == INVALID_HANDLE_VALUE) {
        // Nothing may be made in the game directory itself: its own disk, its own protection.
        const DWORD code = GetLastError();
        FullPath inside = to;
        inside.path = to.path.substr(0, slash < to.top ? to.top : slash);
        addons::Problem problem = refused(inside, code);
        if (problem.cause != addons::Cause::MissingDirectory) {
            problem.about = text(inside);
            if (code == ERROR_ACCESS_DENIED)
                problem.cause = addons::Cause::ReadOnlyDirectory;
        }
        return problem;
    }
    Handle out(created);
    // The temporary file goes when its handle closes, whatever failed.
    const auto failed = [&](const FullPath& which, DWORD code) -> addons::Error {
        addons::Problem problem = refused(which, code);
        problem.inSource = &which == &from;
        return problem;
    };

    std::vector<char> buffer(256 * 1024);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
            return failed(from, GetLastError());
        if (got == 0)
            break;
        for (DWORD done = 0; done < got;) {
            DWORD put = 0;
            if (!WriteFile(out.get(), buffer.data() + done, got - done, &put, nullptr))
                return failed(to, GetLastError());
            done += put;
        }
    }
    // The pack file may be the target itself under another name (a link, the game directory
    // being the pack folder): the system refuses to replace a file that is open.
    in.close();
    if (kept) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = kept;
        if (!SetFileInformationByHandle(out.get(), FileBasicInfo, &basic, sizeof basic))
            return failed(to, GetLastError());
    }
    if (!removeOnClose(out.get(), false))
        return failed(to, GetLastError());
    if (!renameTo(out.get(), onDisk) && !renamedAnyway(temporary)) {
        const DWORD code = GetLastError();
        removeOnClose(out.get(), true);
        out.close();
        addons::Problem problem = replaceRefused(to, code);
        // A directory one may only add to keeps the temporary file too: the player is told.
        if (GetFileAttributesW(forSystem(temporary).c_str()) != INVALID_FILE_ATTRIBUTES) {
            problem.reason += " " + text({temporary, to.top, {}}) + " could not be removed.";
            state_->leftovers[folded] = temporary;
        }
        return problem;
    }
    if (!out.close())
        return failed(to, GetLastError());
    return std::nullopt;
}

addons::Existence SystemFileServices::fileExists(const std::string& path) {
    const FullPath where = windows::fullPath(path, state_->context.workingDirectory);
    if (where.error)
        return {false, where.error};
    const DWORD attributes = GetFileAttributesW(forSystem(where.path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_INVALID_PARAMETER) {
            // Wine's answer for a FIFO or a device node: what is not an ordinary file is absent.
            const Handle special(CreateFileW(forSystem(where.path).c_str(), FILE_READ_ATTRIBUTES,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                             nullptr));
            if (special.valid() && GetFileType(special.get()) != FILE_TYPE_DISK)
                return {false, std::nullopt};
        }
        if (!notThere(code))
            return {false, systemError(text(where), code)};
        // Absent, unless the drive itself is missing: then the test has no answer.
        if (GetFileAttributesW(forSystem(where.path.substr(0, where.top)).c_str()) ==
            INVALID_FILE_ATTRIBUTES)
            return {false, notFound(where, code)};
        return {false, std::nullopt};
    }
    // Only an ordinary file counts: the test asks for no special attributes.
    return {!(attributes & (FILE_ATTRIBUTE_DIRECTORY | hiddenOrSystem)), std::nullopt};
}

addons::Error SystemFileServices::deleteFile(const std::string& path) {
    const FullPath where = windows::fullPath(path, state_->context.workingDirectory);
    if (where.error)
        return where.error;
    const std::size_t slash = where.path.rfind(L'\\');
    const std::wstring directory = where.path.substr(0, slash < where.top ? where.top : slash + 1);
    const std::wstring name = where.path.substr(directory.size());
    // Each case variant of the name is that name to the game: all of them go. Bounded, since
    // a directory holds only so many spellings and a system that keeps one must not loop.
    std::optional<Identity> deleted;
    for (int variant = 0; variant < 64; ++variant) {
        const DWORD attributes = GetFileAttributesW(forSystem(where.path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD code = GetLastError();
            if (deleted && notThere(code))
                return std::nullopt;
            return refused(where, code);
        }
        if (deleted && (attributes & (FILE_ATTRIBUTE_DIRECTORY | hiddenOrSystem)))
            return std::nullopt; // what is left counts as absent
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return folderInTheWay(where, ": is a directory");
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return readOnly(where);
        Handle file(CreateFileW(forSystem(where.path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file.valid()) {
            const DWORD code = GetLastError();
            if (deleted && notThere(code))
                return std::nullopt;
            return refused(where, code);
        }
        const std::optional<Identity> found = identity(file.get());
        if (!found)
            return refused(where, GetLastError());
        // Wine can say a delete worked that the Unix side refused (a read-only mount, a file
        // that may not be changed, a directory one may only add to): the same file is still
        // there.
        if (found == deleted) {
            // Unless another program holds it and lets others delete it: then it goes when that
            // program lets go, and Wine shows no pending delete.
            file.close();
            const Handle alone(CreateFileW(forSystem(where.path).c_str(), GENERIC_READ, 0, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            if (!alone.valid() && GetLastError() == ERROR_SHARING_VIOLATION)
                return std::nullopt;
            return addons::Problem(systemError(text(where), ERROR_ACCESS_DENIED),
                                   addons::Cause::ReadOnlyDirectory, directoryOf(where));
        }
        deleted = found;
        std::wstring& directoryPath = state_->finalPaths[directory];
        if (directoryPath.empty()) {
            const std::optional<std::wstring> path = finalPathOf(directory);
            if (!path)
                return refused(where, GetLastError());
            directoryPath = *path;
        }
        if (sameEntry(file.get(), directoryPath, name)) {
            if (!removeOnClose(file.get(), true))
                return refused(where, GetLastError());
            if (!file.close())
                return refused(where, GetLastError());
        } else {
            // A link whose target the system would delete: an empty file of this program's takes
            // the link's place, and that goes.
            file.close();
            std::wstring temporary;
            Handle standIn(newTemporary(directory, temporary));
            if (!standIn.valid() || !renameTo(standIn.get(), where.path)) {
                const DWORD code = GetLastError();
                return replaceRefused(where, code);
            }
            deleted = identity(standIn.get());
            if (!deleted || !removeOnClose(standIn.get(), true) || !standIn.close())
                return refused(where, GetLastError());
        }
    }
    return refused(where, ERROR_ACCESS_DENIED);
}

} // namespace quelvara::platform
