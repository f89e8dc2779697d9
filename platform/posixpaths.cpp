#include "platform/posixpaths.h"

#include "platform/namerule.h"
#include "platform/process.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

char upperLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// $HOME, else the user's entry in the password database; empty when neither tells.
std::string homeDirectory() {
    std::string home = environment("HOME");
    if (home.empty())
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
            home = user->pw_dir;
    return home;
}

} // namespace

std::string winePrefix() {
    if (std::string prefix = environment("WINEPREFIX"); !prefix.empty())
        return prefix;
    const std::string home = homeDirectory();
    if (home.empty())
        return {};
    return home == "/" ? "/.wine" : home + "/.wine";
}

MappingContext currentMappingContext() {
    return {workingDirectory(), winePrefix(), homeDirectory()};
}

namespace {

std::string join(const std::string& directory, const std::string& name) {
    if (!directory.empty() && directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool missing(int errorNumber) {
    return errorNumber == ENOENT || errorNumber == ENOTDIR;
}

} // namespace

std::string systemError(const std::string& what, int errorNumber) {
    return what + ": " + std::generic_category().message(errorNumber);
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
        if (missing(error))
            return {{},
                    "drive " + letter + " has no mapping in the Wine prefix " + context.winePrefix};
        return {{}, systemError(link, error)};
    }
    // The real directory, so that error texts name it and ".." leaves it as Wine would.
    if (char* real = realpath(link.c_str(), nullptr)) {
        std::string directory = real;
        std::free(real);
        return {directory, std::nullopt};
    }
    return {link, std::nullopt};
}

NameFinder::Found NameFinder::find(const std::string& directory, const std::string& name) {
    struct stat entry;
    if (fstatat(AT_FDCWD, join(directory, name).c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
        return {name, 0};
    if (errno != ENOENT)
        return {std::nullopt, errno};
    int error = 0;
    Index* index = cached(directory, error);
    if (!index)
        return {std::nullopt, error};
    const auto variants = index->names.find(foldName(name));
    if (variants == index->names.end())
        return {std::nullopt, 0};
    return {variants->second.front(), 0};
}

NameFinder::Index* NameFinder::cached(const std::string& directory, int& error) {
    struct stat status;
    if (stat(directory.c_str(), &status) != 0) {
        error = errno;
        return nullptr;
    }
    if (Index* index = known(status)) {
        if (sameTime(index->modified, status.st_mtim))
            return index;
        indexes_.pop_front();
    }

    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    DIR* dir = fdopendir(fd);
    if (!dir || fstat(fd, &status) != 0) {
        error = errno;
        dir ? closedir(dir) : close(fd);
        return nullptr;
    }
    Index index;
    index.device = status.st_dev;
    index.inode = status.st_ino;
    index.modified = status.st_mtim;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            index.names[foldName(name)].emplace_back(name);
        errno = 0;
    }
    error = errno;
    closedir(dir);
    if (error != 0)
        return nullptr;
    for (auto& [key, spellings] : index.names)
        std::sort(spellings.begin(), spellings.end());
    ++scans_;
    indexes_.push_front(std::move(index));
    if (indexes_.size() > kept)
        indexes_.pop_back();
    return &indexes_.front();
}

NameFinder::Index* NameFinder::known(const struct stat& status) {
    auto it = std::find_if(indexes_.begin(), indexes_.end(), [&](const Index& index) {
        return index.device == status.st_dev && index.inode == status.st_ino;
    });
    if (it == indexes_.end())
        return nullptr;
    indexes_.splice(indexes_.begin(), indexes_, it);
    return &indexes_.front();
}

void NameFinder::update(const std::string& directory, const std::string& name, bool present) {
    struct stat status;
    if (stat(directory.c_str(), &status) != 0)
        return;
    Index* index = known(status);
    if (!index)
        return; // never read: the next lookup reads it afresh anyway
    index->modified = status.st_mtim;
    if (name.empty())
        return;
    const std::string key = foldName(name);
    std::vector<std::string>& spellings = index->names[key];
    const auto at = std::lower_bound(spellings.begin(), spellings.end(), name);
    const bool listed = at != spellings.end() && *at == name;
    if (present && !listed)
        spellings.insert(at, name);
    else if (!present && listed)
        spellings.erase(at);
    if (spellings.empty())
        index->names.erase(key);
}

void NameFinder::added(const std::string& directory, const std::string& name) {
    update(directory, name, true);
}

void NameFinder::removed(const std::string& directory, const std::string& name) {
    update(directory, name, false);
}

void NameFinder::touched(const std::string& directory) {
    update(directory, {}, true);
}

Resolution resolve(std::string_view text, const MappingContext& context, NameFinder& finder) {
    Resolution result;
    const ParsedPath parsed = parsePath(text);
    if (parsed.error) {
        result.error = *parsed.error;
        return result;
    }
    const Start start = startOf(parsed.path, context);
    if (start.error) {
        result.error = *start.error;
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
        return result;
    };
    // A text that ends at a directory rather than a name: it must be one on disk.
    const auto directoryAt = [&](const std::string& where) {
        struct stat status;
        if (stat(where.c_str(), &status) != 0)
            return fail(where, errno);
        if (!S_ISDIR(status.st_mode))
            return fail(where, ENOTDIR);
        result.outcome = Resolution::Outcome::Directory;
        result.directory = result.native = where;
        return result;
    };

    std::string directory = start.directory;
    const std::vector<std::string>& names = parsed.path.components;
    if (names.empty())
        return directoryAt(directory); // the start itself: a drive's link may lead nowhere
    // Most texts are spelt as on disk: when the directory part exists as written, one look at it
    // spares a look at every directory on the way. Dots keep the walk below, name by name.
    const auto dots = [](const std::string& n) { return n == "." || n == ".."; };
    if (std::none_of(names.begin(), names.end(), dots)) {
        std::string parent = directory;
        for (std::size_t i = 0; i + 1 < names.size(); ++i)
            parent = join(parent, names[i]);
        struct stat status;
        if (stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            const NameFinder::Found found = finder.find(parent, names.back());
            if (found.error == 0) {
                result.outcome =
                    found.name ? Resolution::Outcome::Found : Resolution::Outcome::Absent;
                result.directory = parent;
                result.name = found.name.value_or(names.back());
                result.native = join(parent, result.name);
                return result;
            }
        }
    }

    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const bool last = i + 1 == names.size();
        if (name == "." || name == "..") {
            // The system's own meaning: ".." of the real directory reached so far.
            directory = join(directory, name);
            if (last)
                return directoryAt(directory);
            continue;
        }
        const NameFinder::Found found = finder.find(directory, name);
        if (found.error != 0)
            return fail(missing(found.error) ? directory : join(directory, name), found.error);
        const std::string spelled = found.name.value_or(name);
        if (last) {
            result.outcome = found.name ? Resolution::Outcome::Found : Resolution::Outcome::Absent;
            result.directory = directory;
            result.name = spelled;
            result.native = join(directory, spelled);
            return result;
        }
        if (!found.name)
            return fail(join(directory, spelled), ENOENT);
        directory = join(directory, spelled);
    }
    return result; // not reached: the loop returns at the last name
}

} // namespace quelvara::platform
