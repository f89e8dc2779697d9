#include "platform/windowsfailures.h"

#include "platform/windowshandle.h"

namespace quelvara::platform::windows {

std::string text(const FullPath& full, std::size_t length) {
    return utf8(std::wstring_view(full.path).substr(0, length));
}

std::string directoryOf(const FullPath& full) {
    return text(directoryPath(full));
}

FullPath directoryPath(const FullPath& full) {
    const std::size_t slash = full.path.rfind(L'\\');
    FullPath directory = full;
    directory.path =
        full.path.substr(0, slash == std::wstring::npos || slash < full.top ? full.top : slash);
    return directory;
}

bool notThere(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_DIRECTORY;
}

addons::Cause causeOf(DWORD code) {
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return addons::Cause::NoSpace;
    case ERROR_WRITE_PROTECT:
        return addons::Cause::ReadOnlyDirectory;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return addons::Cause::InUse;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return addons::Cause::NameTooLong;
    default:
        return addons::Cause::Other;
    }
}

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

addons::Problem refused(const FullPath& full, DWORD code) {
    if (notThere(code))
        return notFound(full, code);
    const addons::Cause cause = causeOf(code);
    // A name too long is about the path the system found too long.
    return addons::Problem(systemError(text(full), code), cause,
                           cause == addons::Cause::NameTooLong ? text(full) : directoryOf(full))
        .withCode(static_cast<int>(code), systemWords(code));
}

addons::Problem folderInTheWay(const FullPath& full, const char* what) {
    return {text(full) + what, addons::Cause::FolderInTheWay, directoryOf(full)};
}

addons::Problem readOnly(const FullPath& full) {
    return {text(full) + ": the file is read-only", addons::Cause::ReadOnlyFile, directoryOf(full)};
}

addons::Problem inSource(addons::Problem problem) {
    problem.inSource = true;
    return problem;
}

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

addons::Problem notMadeIn(const FullPath& directory, DWORD code) {
    addons::Problem problem = refused(directory, code);
    if (problem.cause != addons::Cause::MissingDirectory) {
        problem.about = text(directory);
        if (code == ERROR_ACCESS_DENIED)
            problem.cause = addons::Cause::ReadOnlyDirectory;
    }
    return problem;
}

addons::Problem keepsTemporary(const FullPath& directory, const std::wstring& temporary) {
    return {systemError(text(directory), ERROR_ACCESS_DENIED) + " " +
                text({temporary, directory.top, {}}) +
                " could not be removed, nor can a new file be.",
            addons::Cause::ReadOnlyDirectory, text(directory)};
}

} // namespace quelvara::platform::windows
