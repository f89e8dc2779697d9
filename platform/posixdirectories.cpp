#include "platform/directories.h"

#include "platform/namerule.h"
#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

bool isDirectory(DIR* dir, const dirent& entry) {
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    // A link counts as what it points to; a broken link is no directory.
    struct stat info {};
    return ::fstatat(::dirfd(dir), entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

std::string failure(const std::string& directory, int error) {
    return "cannot read the directory " + displayName(directory) + ": " +
           std::generic_category().message(error);
}

} // namespace

std::string normalPath(std::string_view path) {
    std::string absolute;
    if (path.empty() || path.front() != '/') {
        // Without a working directory (it was removed) the path is taken from the root.
        absolute = workingDirectory();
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
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            if (errno != 0)
                listing.error = failure(directory, errno);
            break;
        }
        // Dot-directories (".", ".." and hidden ones) are not offered.
        if (entry->d_name[0] == '.' || !isDirectory(dir, *entry))
            continue;
        std::string name = entry->d_name;
        listing.entries.push_back({name, displayName(name)});
    }
    ::closedir(dir);
    if (listing.error) {
        listing.entries.clear(); // half a listing is none
        return listing;
    }
    sortByName(listing.entries);
    return listing;
}

} // namespace quelvara::platform
