#include "platform/systemfiles.h"

#include "platform/namerule.h"
#include "platform/windowscopy.h"
#include "platform/windowsfailures.h"
#include "platform/windowshandle.h"
#include "platform/windowsidentity.h"
#include "platform/windowslistings.h"
#include "platform/windowspaths.h"
#include "platform/windowstemporary.h"
#include "platform/windowswine.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

// The system itself knows drive letters and matches names regardless of letter case: the texts
// go to it as full paths, only their separators and dot names made plain.
#include <windows.h>

namespace quelvara::platform {

using namespace windows;

namespace {

constexpr DWORD hiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The directory that holds `full`'s last name, as a path ending in a backslash.
std::wstring directoryWithSeparator(const FullPath& full) {
    const std::size_t slash = full.path.rfind(L'\\');
    return full.path.substr(0, slash < full.top ? full.top : slash + 1);
}

// An entry of a directory whose name the system takes for a name asked: its spelling there
// and its attributes as listed.
struct Variant {
    std::wstring spelling;
    DWORD attributes;
};

// Every entry of `directory` (a path ending in a backslash) that the name rule matches with
// `name`, the one the system finds for `name` first: its exact spelling where there is one, else
// the first in the directory's own order, as the system looks names up. 0, or the code of the
// system's refusal.
DWORD variantsOf(const std::wstring& directory, const std::wstring& name,
                 std::vector<Variant>& variants) {
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW(forSystem(directory + name + L"*").c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : GetLastError();
    const std::string key = utf8(name);
    do {
        if (sameName(utf8(found.cFileName), key))
            variants.push_back({found.cFileName, found.dwFileAttributes});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    const auto exact = std::find_if(variants.begin(), variants.end(),
                                    [&](const Variant& v) { return v.spelling == name; });
    if (exact != variants.end())
        std::rotate(variants.begin(), exact, exact + 1);
    return 0;
}

// Whether the file `deleted` is still at `path` after its delete was reported done.
bool deleteKept(const std::wstring& path, Identity deleted) {
    Handle file(CreateFileW(forSystem(path).c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid() || identity(file.get()) != deleted)
        return false;
    file.close();
    return deleteRefused(path);
}

} // namespace

struct SystemFileServices::State {
    MappingContext context;
    TemporaryFiles temporaries;
    Listings listings;
    // The system's final path of each directory a delete was in, to tell a link from a file; a
    // stale one only makes a delete take the longer, equally safe way.
    std::map<std::wstring, std::wstring> finalPaths;
};

SystemFileServices::SystemFileServices() : SystemFileServices(currentMappingContext()) {}

SystemFileServices::SystemFileServices(MappingContext context)
    : state_(new State{std::move(context), {}, {}, {}}) {}

SystemFileServices::~SystemFileServices() = default;

std::size_t SystemFileServices::directoryScans() const {
    return 0;
}

addons::Error SystemFileServices::copyFile(const std::string& source, const std::string& target) {
    State& state = *state_;
    const FullPath from = fullPath(source, state.context.workingDirectory);
    if (from.error)
        return inSource(*from.error);
    const FullPath to = fullPath(target, state.context.workingDirectory);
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

    // The target looked up as its directory spells it, so that a large directory is read once
    // (platform/windowslistings.h); named as the player's path names it.
    const std::wstring directory = directoryWithSeparator(to);
    const FullPath inside = directoryPath(to);
    const std::string folded = foldName(utf8(directory));
    Listing* const listing = state.listings.of(directory, folded);
    const std::wstring spelt =
        listing ? directory + listing->spelling(std::wstring_view(to.path).substr(directory.size()))
                : to.path;
    // A replaced game file keeps its hidden and system attributes; nothing else of the old
    // file's or the pack file's attributes comes along.
    DWORD kept = 0;
    const DWORD targetAttributes = GetFileAttributesW(forSystem(spelt).c_str());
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

    if (const std::wstring* left = state.temporaries.kept(folded))
        return keepsTemporary(inside, *left);
    if (listing)
        state.temporaries.sweep(directory, folded, listing->temporaries);
    // A replaced file keeps the spelling its name has, which a volume that matches names
    // regardless of case itself would otherwise give up for the catalogue's.
    const std::wstring& onDisk = targetAttributes == INVALID_FILE_ATTRIBUTES ? to.path : spelt;
    TemporaryFiles::Temporary temporary = state.temporaries.create(directory);
    if (!temporary.file.valid())
        // Nothing may be made in the game directory itself: its own disk, its own protection.
        return notMadeIn(inside, GetLastError());
    Handle& out = temporary.file;
    // The temporary file goes when its handle closes, whatever failed.
    const auto failed = [&](const FullPath& which, DWORD code) -> addons::Error {
        addons::Problem problem = refused(which, code);
        problem.inSource = &which == &from;
        return problem;
    };

    if (const CopyError copied = copyContent(in.get(), out.get()); copied.code)
        return failed(copied.reading ? from : to, copied.code);
    // The pack file may be the target itself under another name (a link, the game directory
    // being the pack folder): the system refuses to replace a file that is open.
    in.close();
    // The temporary file's mark comes off, as the game file it becomes: accessed now.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = kept;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    basic.LastAccessTime.LowPart = now.dwLowDateTime;
    basic.LastAccessTime.HighPart = static_cast<LONG>(now.dwHighDateTime);
    if (!SetFileInformationByHandle(out.get(), FileBasicInfo, &basic, sizeof basic))
        return failed(to, GetLastError());
    if (!removeOnClose(out.get(), false))
        return failed(to, GetLastError());
    if (!renameTo(out.get(), onDisk) && !renamedAnyway(temporary.path)) {
        const DWORD code = GetLastError();
        removeOnClose(out.get(), true);
        out.close();
        addons::Problem problem = replaceRefused(to, code);
        // A directory one may only add to keeps the temporary file too: the player is told.
        if (GetFileAttributesW(forSystem(temporary.path).c_str()) != INVALID_FILE_ATTRIBUTES) {
            problem.reason += " " + text({temporary.path, to.top, {}}) + " could not be removed.";
            state.temporaries.keep(folded, temporary.path);
        }
        return problem;
    }
    if (!out.close())
        return failed(to, GetLastError());
    if (listing)
        listing->made(onDisk.substr(directory.size()));
    return std::nullopt;
}

addons::Existence SystemFileServices::fileExists(const std::string& path) {
    const FullPath where = fullPath(path, state_->context.workingDirectory);
    if (where.error)
        return {false, where.error};
    const DWORD attributes = GetFileAttributesW(forSystem(where.path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (specialFile(where.path, code))
            return {false, std::nullopt};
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
    State& state = *state_;
    const FullPath where = fullPath(path, state.context.workingDirectory);
    if (where.error)
        return where.error;
    const std::wstring directory = directoryWithSeparator(where);
    const std::wstring name = where.path.substr(directory.size());
    const std::string folded = foldName(utf8(directory));
    Listing* const listing = state.listings.of(directory, folded);
    if (listing)
        state.temporaries.sweep(directory, folded, listing->temporaries);
    if (name.empty())
        return folderInTheWay(where, ": is a directory");
    if (name.find_first_of(L"*?<>\"") != std::wstring::npos)
        return refused(where, ERROR_INVALID_NAME);
    // Each case variant of the name is that name to the game: all of them go, or, where one may
    // not, none. The one the system itself finds first goes whatever it is; others that are
    // directories, hidden or system files count as absent and stay.
    std::vector<Variant> found;
    if (const DWORD code = variantsOf(directory, name, found))
        return refused(where, code);
    if (found.empty())
        return refused(where, ERROR_FILE_NOT_FOUND);
    if (found.front().attributes & FILE_ATTRIBUTE_DIRECTORY)
        return folderInTheWay(where, ": is a directory");
    std::vector<Variant> variants{found.front()};
    for (std::size_t i = 1; i < found.size(); ++i)
        if (!(found[i].attributes & (FILE_ATTRIBUTE_DIRECTORY | hiddenOrSystem)))
            variants.push_back(found[i]);
    // The first named as the player's path names it, the others by their own spelling.
    const auto named = [&](std::size_t i) {
        FullPath at = where;
        if (i > 0)
            at.path = directory + variants[i].spelling;
        return at;
    };
    for (std::size_t i = 0; i < variants.size(); ++i)
        if (variants[i].attributes & FILE_ATTRIBUTE_READONLY)
            return readOnly(named(i));
    // Every one opened for its delete before any goes, so that one another program holds stops
    // them all; then each again for its own delete, as a link's delete may not find its target
    // open. What is no ordinary file is no file of that name.
    const auto open = [&](std::size_t i) {
        return Handle(CreateFileW(forSystem(directory + variants[i].spelling).c_str(),
                                  DELETE | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    };
    std::vector<bool> ordinary(variants.size());
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const Handle file = open(i);
        if (!file.valid())
            return refused(named(i), GetLastError());
        ordinary[i] = GetFileType(file.get()) == FILE_TYPE_DISK;
        if (!ordinary[i] && i == 0)
            return refused(where, ERROR_FILE_NOT_FOUND);
    }
    std::wstring& directoryPath = state.finalPaths[directory];
    if (directoryPath.empty()) {
        const std::optional<std::wstring> final = finalPathOf(directory);
        if (!final)
            return refused(where, GetLastError());
        directoryPath = *final;
    }
    std::vector<std::optional<Identity>> deleted(variants.size());
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (!ordinary[i])
            continue;
        Handle file = open(i);
        if (!file.valid())
            return refused(named(i), GetLastError());
        deleted[i] = identity(file.get());
        if (!deleted[i])
            return refused(named(i), GetLastError());
        if (sameEntry(file.get(), directoryPath, variants[i].spelling)) {
            if (!removeOnClose(file.get(), true) || !file.close())
                return refused(named(i), GetLastError());
        } else {
            // A link whose target the system would delete: an empty file of this program's takes
            // the link's place, and that goes.
            file.close();
            TemporaryFiles::Temporary standIn = state.temporaries.create(directory);
            if (!standIn.file.valid() ||
                !renameTo(standIn.file.get(), directory + variants[i].spelling))
                return replaceRefused(named(i), GetLastError());
            deleted[i] = identity(standIn.file.get());
            if (!deleted[i] || !removeOnClose(standIn.file.get(), true) || !standIn.file.close())
                return refused(named(i), GetLastError());
        }
    }
    if (listing)
        listing->removed(name);
    for (std::size_t i = 0; i < variants.size(); ++i)
        if (deleted[i] && deleteKept(directory + variants[i].spelling, *deleted[i]))
            return addons::Problem(systemError(text(named(i)), ERROR_ACCESS_DENIED),
                                   addons::Cause::ReadOnlyDirectory, directoryOf(where));
    return std::nullopt;
}

} // namespace quelvara::platform
