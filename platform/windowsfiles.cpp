#include "platform/systemfiles.h"

#include "platform/windowspaths.h"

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
    if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL)
        cause = addons::Cause::NoSpace;
    else if (code == ERROR_WRITE_PROTECT)
        cause = addons::Cause::ReadOnlyDirectory;
    return {systemError(text(full), code), cause, directoryOf(full)};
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
        return inSource(text(from) + ": is a directory");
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
        if (targetAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return text(to) + ": is a directory";
        if (targetAttributes & FILE_ATTRIBUTE_READONLY)
            return readOnly(to);
        kept = targetAttributes & hiddenOrSystem;
    }

    const std::size_t slash = to.path.rfind(L'\\');
    const std::wstring directory = to.path.substr(0, slash < to.top ? to.top : slash + 1);
    std::wstring temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (std::size_t attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = directory + temporaryName(attempt);
        created = CreateFileW(forSystem(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (created == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        FullPath inside = to;
        inside.path = to.path.substr(0, slash < to.top ? to.top : slash);
        return refused(inside, code);
    }
    Handle out(created);
    const auto failed = [&](const FullPath& which, DWORD code) -> addons::Error {
        if (out.valid())
            out.close();
        DeleteFileW(forSystem(temporary).c_str());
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
    if (!out.close())
        return failed(to, GetLastError());
    if (kept && !SetFileAttributesW(forSystem(temporary).c_str(), kept))
        return failed(to, GetLastError());
    if (!MoveFileExW(forSystem(temporary).c_str(), forSystem(to.path).c_str(),
                     MOVEFILE_REPLACE_EXISTING))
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
    const DWORD attributes = GetFileAttributesW(forSystem(where.path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return refused(where, GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return text(where) + ": is a directory";
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return readOnly(where);
    if (!DeleteFileW(forSystem(where.path).c_str()))
        return refused(where, GetLastError());
    return std::nullopt;
}

} // namespace quelvara::platform
