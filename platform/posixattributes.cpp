#include "platform/posixattributes.h"

#include "platform/posixfailures.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

// Attributes whose meaning is bound to the old file's content, not to its place: a capability
// set or an integrity signature must not carry over to other bytes.
bool boundToContent(const std::string& name) {
    return name == "security.capability" || name == "security.ima" || name == "security.evm";
}

constexpr char accessAcl[] = "system.posix_acl_access";

// The group permissions an access ACL really grants its owning group: its group entry within
// its mask (the mode's group bits show the mask). -1 when the ACL cannot be read.
int aclGroupPermissions(const std::string& acl) {
    // Linux's xattr form: a 4-byte version, then entries of a 2-byte tag, 2-byte permissions
    // and a 4-byte id, little-endian.
    constexpr std::uint16_t groupObject = 0x04, mask = 0x10;
    if (acl.size() < 4 || (acl.size() - 4) % 8 != 0)
        return -1;
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(acl[at]) |
                                          static_cast<unsigned char>(acl[at + 1]) << 8);
    };
    int group = -1, limit = 7;
    for (std::size_t at = 4; at < acl.size(); at += 8) {
        if (u16(at) == groupObject)
            group = u16(at + 2) & 7;
        else if (u16(at) == mask)
            limit = u16(at + 2) & 7;
    }
    return group < 0 ? -1 : group & limit;
}

} // namespace

addons::Error readAttributes(int fd, const std::string& native, Replaced& old) {
    // Through the descriptor where /proc tells its path; by the path where /proc is missing.
    std::string path = procPath(fd);
    bool follow = true;
    std::vector<char> list(1024);
    ssize_t size;
    for (;;) {
        size = follow ? listxattr(path.c_str(), list.data(), list.size())
                      : llistxattr(path.c_str(), list.data(), list.size());
        if (size < 0 && errno == ENOENT && follow && access("/proc/self/fd", F_OK) != 0) {
            path = native;
            follow = false;
            continue;
        }
        if (size < 0 && errno == ERANGE) {
            list.resize(list.size() * 4);
            continue;
        }
        break;
    }
    if (size < 0) {
        if (errno == ENOTSUP || errno == EOPNOTSUPP)
            return std::nullopt; // no attributes on this file system
        return systemError(native, errno);
    }
    for (ssize_t at = 0; at < size;) {
        std::string name(list.data() + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        if (boundToContent(name))
            continue;
        std::string value(256, '\0');
        ssize_t got;
        for (;;) {
            got = follow ? getxattr(path.c_str(), name.c_str(), value.data(), value.size())
                         : lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
            if (got < 0 && errno == ERANGE) {
                value.resize(value.size() * 4);
                continue;
            }
            break;
        }
        if (got < 0) {
            if (errno == ENODATA)
                continue; // removed meanwhile
            // An ACL that cannot be read cannot be kept either, nor can its grants be judged.
            if (name == accessAcl || !unsupported(errno))
                return systemError(native, errno);
            continue; // this process may not read it; the new file goes without it
        }
        value.resize(static_cast<std::size_t>(got));
        old.acl = old.acl || name == accessAcl;
        old.attributes.emplace_back(std::move(name), std::move(value));
    }
    return std::nullopt;
}

addons::Error takeOver(int fd, const std::string& native, const std::string& directory,
                       const Replaced& old, uid_t user, gid_t group) {
    const struct stat& was = old.status;
    bool sameOwner = true;
    // Ownership first: a change of owner would clear set-id bits of the mode.
    if (was.st_uid != user || was.st_gid != group) {
        // Only the administrator may give a file away; the group alone may still be kept.
        if (fchown(fd, was.st_uid, was.st_gid) != 0 && was.st_gid != group)
            (void)fchown(fd, static_cast<uid_t>(-1), was.st_gid);
        struct stat now;
        sameOwner = fstat(fd, &now) == 0 && now.st_uid == was.st_uid && now.st_gid == was.st_gid;
    }
    mode_t mode = was.st_mode & 07777;
    if (!sameOwner)
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    // A default ACL of the directory is not the replaced file's.
    if (!old.acl && fremovexattr(fd, accessAcl) != 0 && errno != ENODATA && !unsupported(errno))
        return writing(native, errno, directory);

    const auto setMode = [&](mode_t wanted) -> addons::Error {
        if (fchmod(fd, wanted) == 0)
            return std::nullopt;
        // Some file systems keep no modes (FAT through FUSE); there the mode is the mount's for
        // every file, as it was for the old one. Never wider than the old file's, though.
        const int error = errno;
        struct stat now;
        if (!unsupported(error) || fstat(fd, &now) != 0)
            return writing(native, error, directory);
        if (now.st_mode & 0777 & ~wanted)
            return native + ": the file system cannot give the new file the old one's " +
                   "permissions: " + std::strerror(error);
        return std::nullopt;
    };
    if (addons::Error refused = setMode(mode))
        return refused;

    for (const auto& [name, value] : old.attributes) {
        if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0)
            continue;
        const int error = errno;
        if (!unsupported(error) && error != ERANGE && error != E2BIG)
            return writing(native, error, directory);
        if (name == accessAcl) {
            // Without the ACL the mode alone speaks: the group may have what its entry gave it.
            const int group = aclGroupPermissions(value);
            const mode_t narrowed = (mode & ~static_cast<mode_t>(S_IRWXG)) |
                                    static_cast<mode_t>((group < 0 ? 0 : group) << 3);
            if (addons::Error refused = setMode(narrowed))
                return refused;
        }
    }
    return std::nullopt;
}

Look lookAt(const Resolution& to) {
    Look look;
    Descriptor entry(openat(to.at.get(), to.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    if (!entry || fstat(entry.get(), &status) != 0) {
        if (errno != ENOENT) // gone since the lookup: then it is simply a new file
            look.refused = systemError(to.native, errno);
        return look;
    }
    if (S_ISDIR(status.st_mode)) {
        look.refused = writing(to.native, EISDIR, to.directory);
        return look;
    }
    // A link or other special entry is replaced by the new file itself.
    if (!S_ISREG(status.st_mode))
        return look;
    if ((look.refused = readOnly(to.at.get(), to.name, to.native, status, to.directory)))
        return look;
    look.replacing = true;
    look.old.status = status;
    look.refused = readAttributes(entry.get(), to.native, look.old);
    return look;
}

bool hiddenFromWine(int directory, const std::string& name, const std::string& native) {
    std::string path = procPath(directory) + "/" + name;
    char value[32];
    ssize_t got = getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
    if (got < 0 && errno == ENOENT && access("/proc/self/fd", F_OK) != 0)
        got = getxattr(native.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
    if (got < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X'))
        return false;
    value[got] = '\0';
    constexpr unsigned long hidden = 0x2, system = 0x4;
    return (std::strtoul(value + 2, nullptr, 16) & (hidden | system)) != 0;
}

} // namespace quelvara::platform
