#include "platform/posixpaths.h"

#include "platform/namerule.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara::platform {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

int Descriptor::close() {
    if (fd_ < 0)
        return 0;
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}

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

// The name with each byte a path text carries as a private character (platform/utf8.h) put back.
std::string withCarriedBytes(const std::string& name) {
    // The block's characters all start with this byte in UTF-8.
    if (name.find('\xEE') == std::string::npos)
        return name;
    std::string out;
    out.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        char32_t c;
        const std::size_t length = utf8::decode(name, at, c);
        const char32_t byte = c - utf8::carriedByte;
        if (length != 0 && c >= utf8::carriedByte &&
            (byte == '\\' || (byte >= 0x80 && byte <= 0xFF)))
            out += static_cast<char>(byte);
        else
            out.append(name, at, length == 0 ? 1 : length);
        at += length == 0 ? 1 : length;
    }
    return out;
}

// The names to walk, in order. Under Windows' rules "." and ".." of a drive path go by the names
// alone, and ".." at the drive's top stays there: "C:\..\Games" is "C:\Games". Elsewhere the
// system's own meaning holds: ".." of the real directory reached so far.
std::vector<std::string> walked(const PathText& path) {
    if (path.kind != PathText::Kind::Drive) {
        std::vector<std::string> names;
        names.reserve(path.components.size());
        for (const std::string& name : path.components)
            names.push_back(withCarriedBytes(name));
        return names;
    }
    std::vector<std::string> names;
    for (const std::string& name : path.components)
        if (name == "..") {
            if (!names.empty())
                names.pop_back();
        } else if (name != ".") {
            names.push_back(withCarriedBytes(name));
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
                   Spelling spelling) {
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
        result.at = Descriptor();
        return std::move(result);
    };
    constexpr int directoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    const bool anyMatch = spelling == Spelling::AnyMatch;
    struct stat status {};
    const auto found = [&](Descriptor at, const std::string& directory, const std::string& name,
                           bool present) {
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
        if (Descriptor at(open(parent.c_str(), directoryFlags)); at) {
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
        result.at = std::move(here);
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
            return found(std::move(at), directory, spelled, here.name.has_value());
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

} // namespace quelvara::platform
