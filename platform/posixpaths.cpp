#include "platform/posixpaths.h"

#include "platform/namerule.h"
#include "platform/posixfailures.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

char upperLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

std::string join(const std::string& directory, const std::string& name) {
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

bool missing(int errorNumber) {
    return errorNumber == ENOENT || errorNumber == ENOTDIR;
}

} // namespace

std::string procPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

Start startOf(const PathText& path, const MappingContext& context) {
    switch (path.kind) {
    case PathText::Kind::Absolute:
        return {"/", std::nullopt};
    case PathText::Kind::Relative:
        return {context.workingDirectory.empty() ? "." : context.workingDirectory, std::nullopt};
    case PathText::Kind::Home:
        if (context.homeDirectory.empty()) // then "~" is the name of a directory here
            return {(context.workingDirectory.empty() ? "." : context.workingDirectory) + "/~",
                    std::nullopt};
        return {context.homeDirectory, std::nullopt};
    case PathText::Kind::Drive:
        break;
    }
    const std::string letter = std::string(1, upperLetter(path.drive)) + ":";
    if (context.winePrefix.empty())
        return {{}, "drive " + letter + " has no mapping: no Wine prefix is known"};
    // Wine keeps its links in lower case whatever case the program wrote.
    const std::string link = context.winePrefix + "/dosdevices/" + path.drive + ":";
    struct stat entry;
    if (lstat(link.c_str(), &entry) != 0) {
        const int error = errno;
        if (missing(error)) {
            struct stat prefix;
            if (stat(context.winePrefix.c_str(), &prefix) != 0 && missing(errno))
                return {{},
                        "drive " + letter + " has no mapping: the Wine prefix " +
                            context.winePrefix + " does not exist",
                        addons::Cause::MissingWinePrefix,
                        context.winePrefix};
            return {{},
                    "drive " + letter + " has no mapping in the Wine prefix " + context.winePrefix,
                    addons::Cause::MissingDrive,
                    letter};
        }
        return {{}, systemError(link, error)};
    }
    // The real directory, so that error texts name it.
    if (char* real = realpath(link.c_str(), nullptr)) {
        std::string directory = real;
        std::free(real);
        return {directory, std::nullopt};
    }
    return {link, std::nullopt};
}

namespace {

// The names to walk, in order. Under Windows' rules "." and ".." of a drive path go by the names
// alone, and ".." at the drive's top stays there: "C:\..\Games" is "C:\Games". Elsewhere the
// system's own meaning holds: ".." of the real directory reached so far.
std::vector<std::string> walked(const PathText& path) {
    if (path.kind != PathText::Kind::Drive) {
        std::vector<std::string> names;
        names.reserve(path.components.size());
        for (const std::string& name : path.components)
            names.push_back(utf8::nativeName(name));
        return names;
    }
    std::vector<std::string> names;
    for (const std::string& name : path.components)
        if (name == "..") {
            if (!names.empty())
                names.pop_back();
        } else if (name != ".") {
            names.push_back(utf8::nativeName(name));
        }
    return names;
}

bool dotName(const std::string& name) {
    return name == "." || name == "..";
}

} // namespace

std::optional<std::string> asWritten(std::string_view text, const MappingContext& context) {
    const ParsedPath parsed = parsePath(text);
    if (parsed.error)
        return std::nullopt;
    const std::vector<std::string> names = walked(parsed.path);
    if (names.empty() || std::any_of(names.begin(), names.end(), dotName))
        return std::nullopt;
    const Start start = startOf(parsed.path, context);
    if (start.error)
        return std::nullopt;
    std::string path = start.directory;
    for (const std::string& name : names)
        path = join(path, name);
    return path;
}

Resolution resolve(std::string_view text, const MappingContext& context, NameFinder& finder,
                   Spelling spelling, KeptDirectory* kept) {
    Resolution result;
    const ParsedPath parsed = parsePath(text);
    if (parsed.error) {
        result.error = *parsed.error;
        if (parsed.tooLong) {
            // What it is about is the directory the text names, as the player wrote it: the
            // same for every file under it.
            result.cause = addons::Cause::NameTooLong;
            result.about = std::string(text.substr(0, text.find_last_of("\\/")));
        }
        return result;
    }
    const Start start = startOf(parsed.path, context);
    if (start.error) {
        result.error = *start.error;
        result.cause = start.cause;
        result.about = start.about;
        return result;
    }

    const auto fail = [&](const std::string& what, int errorNumber) {
        result.native = what;
        result.errorNumber = errorNumber;
        if (missing(errorNumber)) {
            result.outcome = Resolution::Outcome::MissingDirectory;
        } else {
            result.outcome = Resolution::Outcome::Failed;
            result.error = systemError(what, errorNumber);
        }
        result.at = {};
        return std::move(result);
    };
    constexpr int directoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    const bool anyMatch = spelling == Spelling::AnyMatch;
    struct stat status {};
    const auto found = [&](SharedDescriptor at, const std::string& directory,
                           const std::string& name, bool present) {
        result.outcome = present ? Resolution::Outcome::Found : Resolution::Outcome::Absent;
        result.directory = directory;
        result.name = name;
        result.native = join(directory, name);
        result.at = std::move(at);
        result.device = status.st_dev;
        result.inode = status.st_ino;
        return std::move(result);
    };

    const std::vector<std::string> names = walked(parsed.path);

    std::string directory = start.directory;
    // Most texts are spelt as on disk: when the directory part opens as written, one walk by
    // the system spares a look at every directory on the way. Dots keep the walk below.
    if (!names.empty() && std::none_of(names.begin(), names.end(), dotName)) {
        std::string parent = directory;
        for (std::size_t i = 0; i + 1 < names.size(); ++i)
            parent = join(parent, names[i]);
        SharedDescriptor at;
        // The press's directory, where its path still leads to it: a look at the path spares
        // opening and closing it again for every file.
        struct stat named;
        if (kept && kept->at && kept->path == parent && stat(parent.c_str(), &named) == 0 &&
            named.st_dev == kept->device && named.st_ino == kept->inode)
            at = kept->at;
        else if (Descriptor opened(open(parent.c_str(), directoryFlags)); opened)
            at = SharedDescriptor(std::move(opened));
        if (at && kept && kept->at.get() != at.get() && fstat(at.get(), &named) == 0)
            *kept = {parent, at, named.st_dev, named.st_ino};
        if (at) {
            const NameFinder::Found last = finder.find(at.get(), names.back(), status, anyMatch);
            if (last.error == 0)
                return found(std::move(at), parent, last.name.value_or(names.back()),
                             last.name.has_value());
        }
    }

    Descriptor at(open(directory.c_str(), directoryFlags));
    if (!at)
        return fail(directory, errno);
    // A text that ends at a directory rather than a name.
    const auto directoryAt = [&](Descriptor here, const std::string& where) {
        if (fstat(here.get(), &status) != 0)
            return fail(where, errno);
        result.outcome = Resolution::Outcome::Directory;
        result.directory = result.native = where;
        result.at = SharedDescriptor(std::move(here));
        result.device = status.st_dev;
        result.inode = status.st_ino;
        return std::move(result);
    };
    if (names.empty())
        return directoryAt(std::move(at), directory);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const bool last = i + 1 == names.size();
        if (dotName(name)) {
            directory = join(directory, name);
            Descriptor next(openat(at.get(), name.c_str(), directoryFlags));
            if (!next)
                return fail(directory, errno);
            at = std::move(next);
            if (last)
                return directoryAt(std::move(at), directory);
            continue;
        }
        const NameFinder::Found here = finder.find(at.get(), name, status, last && anyMatch);
        if (here.error != 0)
            return fail(missing(here.error) ? directory : join(directory, name), here.error);
        const std::string spelled = here.name.value_or(name);
        if (last)
            return found(SharedDescriptor(std::move(at)), directory, spelled,
                         here.name.has_value());
        if (!here.name)
            return fail(join(directory, spelled), ENOENT);
        directory = join(directory, spelled);
        Descriptor next(openat(at.get(), spelled.c_str(), directoryFlags));
        if (!next)
            return fail(directory, errno);
        at = std::move(next);
    }
    return result; // not reached: the loop returns at the last name
}

addons::Problem notAFile(const Resolution& where) {
    using Outcome = Resolution::Outcome;
    switch (where.outcome) {
    case Outcome::Failed:
        // A lookup the system refused: where it stopped, and the system's number for it.
        if (where.cause == addons::Cause::Other && where.errorNumber != 0)
            return addons::Problem(where.error, where.cause, where.native)
                .withCode(where.errorNumber, std::generic_category().message(where.errorNumber));
        return {where.error, where.cause, where.about};
    case Outcome::Directory:
        return systemError(where.native, EISDIR);
    case Outcome::Absent:
        return {systemError(where.native, ENOENT), addons::Cause::MissingFile, where.directory};
    case Outcome::MissingDirectory:
    case Outcome::Found:
        break;
    }
    return {systemError(where.native, where.errorNumber ? where.errorNumber : ENOENT),
            addons::Cause::MissingDirectory, where.native};
}

} // namespace quelvara::platform
