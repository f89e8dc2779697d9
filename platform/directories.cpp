#include "platform/directories.h"

#include "platform/namerule.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

// The length of the well-formed UTF-8 character at `at`, or 0 when the byte there does not
// start one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t extra = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (at + extra >= text.size())
        return 0;
    for (std::size_t i = 1; i <= extra; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return extra + 1;
}

bool isDirectory(DIR* dir, const std::string& directory, const dirent& entry) {
#if defined(_WIN32)
    // The listing there carries no entry types: ask about the entry itself.
    (void)dir;
    struct stat info {};
    return ::stat((directory + "\\" + entry.d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
#else
    (void)directory;
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    // A link counts as what it points to; a broken link is no directory.
    struct stat info {};
    return ::fstatat(::dirfd(dir), entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
#endif
}

std::string failure(const std::string& directory, int error) {
    return "cannot read the directory " + displayName(directory) + ": " +
           std::generic_category().message(error);
}

} // namespace

std::string displayName(std::string_view raw) {
    std::string shown;
    shown.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t length = characterLength(raw, at);
        if (length == 0) {
            shown += "\xEF\xBF\xBD";
            ++at;
        } else {
            shown.append(raw.substr(at, length));
            at += length;
        }
    }
    return shown;
}

std::string normalPath(std::string_view path) {
    std::string absolute;
    if (path.empty() || path.front() != '/') {
        // Without a working directory (it was removed) the path is taken from the root.
        std::vector<char> buffer(4096);
        while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
            if (errno != ERANGE) {
                buffer.assign(1, '\0');
                break;
            }
            buffer.resize(buffer.size() * 2);
        }
        absolute = buffer.data();
        absolute += '/';
    }
    absolute.append(path);

    std::vector<std::string_view> parts;
    const std::string_view all = absolute;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = std::min(all.find('/', at), all.size());
        const std::string_view part = all.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    if (parts.empty())
        return "/";
    std::string plain;
    for (const auto part : parts)
        (plain += '/') += part;
    return plain;
}

Listing listSubdirectories(const std::string& directory) {
    Listing listing;
    // The system would stop reading the name at a NUL and open some other directory.
    if (directory.find('\0') != std::string::npos) {
        listing.error = failure(directory, EINVAL);
        return listing;
    }
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) {
        listing.error = failure(directory, errno);
        return listing;
    }
    struct Keyed {
        std::string key;
        Subdirectory entry;
    };
    std::vector<Keyed> found;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0)
                listing.error = failure(directory, errno);
            break;
        }
        // Dot-directories (".", ".." and hidden ones) are not offered.
        if (entry->d_name[0] == '.' || !isDirectory(dir, directory, *entry))
            continue;
        std::string name = entry->d_name;
        found.push_back({foldName(name), {name, displayName(name)}});
    }
    ::closedir(dir);
    if (listing.error)
        return listing;
    // In the order of their folded names, by character; names the same regardless of case
    // keep one fixed order, by their bytes.
    std::sort(found.begin(), found.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.entry.name < b.entry.name;
    });
    listing.entries.reserve(found.size());
    for (auto& f : found)
        listing.entries.push_back(std::move(f.entry));
    return listing;
}

} // namespace quelvara::platform
