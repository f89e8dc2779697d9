#include "platform/systemfiles.h"

#include "platform/posixpaths.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

using Outcome = Resolution::Outcome;

// What kind of trouble an error met while writing in `directory` is, for the player's message,
// which groups failures by it.
addons::Problem writing(const std::string& what, int errorNumber, const std::string& directory) {
    using addons::Cause;
    Cause cause = Cause::Other;
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
        if (what == directory)
            cause = Cause::MissingDirectory; // gone since the lookup
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        cause = Cause::ReadOnlyDirectory;
        break;
    case ENOSPC:
    case EDQUOT:
        cause = Cause::NoSpace;
        break;
    default:
        break;
    }
    return {systemError(what, errorNumber), cause, directory};
}

// Why a game file may not be changed, or nothing when it may. Asked in the directory the file
// was found in.
addons::Error readOnly(int directory, const std::string& name, const std::string& native,
                       const struct stat& status, const std::string& where) {
    const auto refused = [&] {
        return addons::Problem(native + ": the file is read-only", addons::Cause::ReadOnlyFile,
                               where);
    };
    if (!(status.st_mode & S_IWUSR))
        return refused();
    if (faccessat(directory, name.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES || errno == EPERM)
            return refused();
        if (errno != ENOENT)                      // gone meanwhile: nothing is left to protect
            return writing(native, errno, where); // a read-only file system, say
    }
    return std::nullopt;
}

struct CopyError {
    int number = 0;       // errno, 0 when everything was copied
    bool reading = false; // whether the source, not the target, failed
};

bool noKernelCopy(int error) {
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP ||
           error == ENOTSUP || error == EBADF;
}

CopyError readWriteLoop(int in, int out) {
    std::vector<char> buffer(128 * 1024);
    for (;;) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {errno, true};
        if (got == 0)
            return {};
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return {errno, false};
            done += put;
        }
    }
}

// Copies a file's bytes into an empty one with the fastest means the two file systems share: a
// shared copy of the blocks, the kernel's own copy, then plain reads and writes. It remembers
// which file systems cannot share blocks, so that it does not ask again for every file.
class Copier {
public:
    // Copies the `size` bytes of `in` (as its status said when it was opened) from the files'
    // current positions; every step goes on where an earlier one stopped.
    CopyError copy(int in, dev_t from, int out, dev_t to, off_t size) {
        const std::pair<dev_t, dev_t> pair{from, to};
        const bool shared =
            std::find(noClone_.begin(), noClone_.end(), pair) == noClone_.end() && size > 0;
        if (shared) {
            if (ioctl(out, FICLONE, in) == 0)
                return {};
            if (errno == EOPNOTSUPP || errno == ENOTTY || errno == EXDEV || errno == EINVAL ||
                errno == ENOSYS)
                noClone_.push_back(pair);
        }
        constexpr size_t chunk = size_t{1} << 30;
        off_t copied = 0;
        bool kernelCopy = true;
        bool sendFile = true;
        while (copied < size) {
            ssize_t moved;
            if (kernelCopy) {
                moved = copy_file_range(in, nullptr, out, nullptr, chunk, 0);
                // Some file systems report an early end instead of refusing.
                if ((moved < 0 && noKernelCopy(errno)) || moved == 0) {
                    kernelCopy = false;
                    continue;
                }
            } else if (sendFile) {
                moved = sendfile(out, in, nullptr, chunk);
                if ((moved < 0 && (errno == EINVAL || errno == ENOSYS)) || moved == 0) {
                    sendFile = false;
                    continue;
                }
            } else {
                return readWriteLoop(in, out);
            }
            if (moved < 0 && errno == EINTR)
                continue;
            if (moved < 0)
                return {errno, false};
            copied += moved;
        }
        return {};
    }

private:
    std::vector<std::pair<dev_t, dev_t>> noClone_;
};

// Why a file service cannot work on what a path resolved to.
addons::Problem notAFile(const Resolution& where) {
    switch (where.outcome) {
    case Outcome::Failed:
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

addons::Problem inSource(addons::Problem problem) {
    problem.inSource = true;
    return problem;
}

// Errors of a file system that has no such feature, or does not let anyone use it.
bool unsupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EPERM ||
           error == EACCES || error == EINVAL;
}

std::string procPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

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

// The replaced file's owner, mode, ACL and extended attributes, as the new one should have them.
struct Replaced {
    struct stat status {};
    std::vector<std::pair<std::string, std::string>> attributes; // the ACL among them
    bool acl = false;
};

// Reads the extended attributes of the file open (O_PATH) as `fd`, found at `native`.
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

// Gives the new file, open as `fd`, what the replaced one had: owner where allowed, mode, ACL
// and extended attributes. It never grants more than the old file did: where the ACL cannot be
// kept, the group keeps only what the ACL let it have; where ownership cannot be kept, no set-id
// bit is set.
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

// What lies at the target's name before it is replaced: nothing, or a file the new one may
// replace (with what to keep of it), or a reason it may not.
struct Look {
    bool replacing = false; // an ordinary file whose attributes the new one takes
    Replaced old;
    addons::Error refused;
};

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
        look.refused = systemError(to.native, EISDIR);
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

} // namespace

struct SystemFileServices::State {
    explicit State(MappingContext mapping) : context(std::move(mapping)) {}

    MappingContext context;
    NameFinder finder;
    std::mt19937_64 random{std::random_device{}()};
    bool linkUnnamed = true; // whether an unnamed temporary file can be given a name here
    enum class Ability { Unknown, Yes, No };
    Ability byDescriptor = Ability::Unknown;
    std::set<std::pair<dev_t, ino_t>> swept;
    uid_t user = geteuid();
    gid_t group = getegid();
    Copier copier;

    std::string temporaryName() {
        static constexpr char letters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::string name(temporaryPrefix);
        while (name.size() < temporaryLength)
            name += letters[random() % (sizeof letters - 1)];
        return name;
    }

    // Removes what a killed run of this program left in the directory, once a run: its own
    // temporary files only, ordinary files of this user that no live copy holds.
    void sweep(const Resolution& where) {
        const int directory = where.at.get();
        if (!swept.insert({where.device, where.inode}).second)
            return;
        int error = 0;
        for (const std::string& name : finder.leftovers(directory, error)) {
            Descriptor file(openat(directory, name.c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            struct stat held, named;
            if (!file || fstat(file.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
                held.st_uid != user || flock(file.get(), LOCK_EX | LOCK_NB) != 0)
                continue;
            if (fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
                named.st_ino != held.st_ino || named.st_dev != held.st_dev)
                continue;
            finder.changing(directory);
            if (unlinkat(directory, name.c_str(), 0) == 0)
                finder.changed(directory, name, false);
        }
    }

    struct Temporary {
        Descriptor fd;
        std::string name; // empty for an unnamed file
    };

    // A new empty file in the directory, unnamed where the file system allows it, so that a
    // copy broken off by a kill leaves nothing; else under this program's own pattern, held
    // locked while it has that name so that a sweep by another run leaves it alone.
    Temporary create(const Resolution& to, mode_t mode, int& error) {
        const int directory = to.at.get();
        if (linkUnnamed) {
            Descriptor fd(openat(directory, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
            if (fd)
                return {std::move(fd), {}};
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                error = errno;
                return {};
            }
        }
        for (int tries = 0; tries < 100; ++tries) {
            std::string name = temporaryName();
            finder.changing(directory);
            Descriptor fd(openat(directory, name.c_str(),
                                 O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (!fd && errno == EEXIST)
                continue;
            if (!fd) {
                error = errno;
                return {};
            }
            finder.changed(directory, name, true);
            // Swept by another run between its creation and the lock: take another.
            struct stat status;
            if (flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && fstat(fd.get(), &status) == 0 &&
                status.st_nlink == 0)
                continue;
            return {std::move(fd), std::move(name)};
        }
        error = EEXIST;
        return {};
    }

    // Removes a temporary file that is not wanted, and hands on why.
    addons::Error discard(const Resolution& to, Temporary& temporary, addons::Error why) {
        if (!temporary.name.empty()) {
            const int directory = to.at.get();
            finder.changing(directory);
            if (unlinkat(directory, temporary.name.c_str(), 0) == 0)
                finder.changed(directory, temporary.name, false);
        }
        return why;
    }

    // Gives the unnamed file a name: 0, else errno, or `unnamable` where no unnamed file can be
    // named at all. By the descriptor itself where the system lets the file's opener do so (as
    // Linux does from 6.10, and for the administrator), else through /proc; which one works is
    // learnt at the first file.
    static constexpr int unnamable = -1;
    int name(int fd, int directory, const std::string& name) {
        if (byDescriptor != Ability::No) {
            if (linkat(fd, "", directory, name.c_str(), AT_EMPTY_PATH) == 0) {
                byDescriptor = Ability::Yes;
                return 0;
            }
            if (byDescriptor == Ability::Yes || (errno != EPERM && errno != ENOENT))
                return errno;
        }
        if (linkat(AT_FDCWD, procPath(fd).c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            byDescriptor = Ability::No;
            return 0;
        }
        const int error = errno;
        struct stat status;
        // Neither way, in a directory that is still there: no /proc, no privilege.
        if (error == ENOENT && access("/proc/self/fd", F_OK) != 0 &&
            fstat(directory, &status) == 0 && status.st_nlink > 0)
            return unnamable;
        return error;
    }

    // Puts the complete new file at the target's name. A new name is taken only while free, so
    // that a file another program made there during the copy is looked at like any old one
    // rather than covered unseen. `refusedName` when an unnamed file cannot be named here.
    addons::Error place(const Resolution& to, Temporary& temporary, Look& look, bool& refusedName) {
        const int directory = to.at.get();
        const int fd = temporary.fd.get();
        const bool unnamed = temporary.name.empty();
        if (!unnamed) {
            // A late write error shows at the close: the old file stays then.
            if (const int error = temporary.fd.close())
                return discard(to, temporary, writing(to.native, error, to.directory));
        }
        finder.changing(directory);
        if (!look.replacing) {
            int error = 0;
            if (unnamed) {
                error = name(fd, directory, to.name);
                if (error == 0) {
                    finder.changed(directory, to.name, true);
                    return std::nullopt;
                }
            } else if (renameat2(directory, temporary.name.c_str(), directory, to.name.c_str(),
                                 RENAME_NOREPLACE) == 0) {
                finder.renamed(directory, temporary.name, to.name);
                return std::nullopt;
            } else if (errno == EINVAL || errno == ENOSYS) {
                error = 0; // no such rename here: a plain one below, as elsewhere
            } else {
                error = errno;
            }
            if (error == EEXIST) {
                look = lookAt(to);
                if (look.refused)
                    return discard(to, temporary, std::move(look.refused));
                if (look.replacing) {
                    Descriptor again;
                    if (!unnamed)
                        again = Descriptor(openat(directory, temporary.name.c_str(),
                                                  O_RDWR | O_NOFOLLOW | O_CLOEXEC));
                    if (!unnamed && !again)
                        return discard(to, temporary, writing(to.native, errno, to.directory));
                    if (addons::Error refused = takeOver(unnamed ? fd : again.get(), to.native,
                                                         to.directory, look.old, user, group))
                        return discard(to, temporary, std::move(refused));
                }
                finder.changing(directory);
            } else if (error == unnamable) {
                refusedName = true;
                return std::nullopt;
            } else if (error != 0) {
                return discard(to, temporary, writing(to.native, error, to.directory));
            }
        }
        // The old file's place is taken by a rename, so that it stays whole until then.
        std::string from = temporary.name;
        if (unnamed) {
            // Named for a moment only; locked first, so that a sweep by another run spares it.
            (void)flock(fd, LOCK_EX | LOCK_NB);
            int error = EEXIST;
            for (int tries = 0; tries < 100 && error == EEXIST; ++tries) {
                from = temporaryName();
                error = name(fd, directory, from);
            }
            if (error == unnamable) {
                refusedName = true;
                return std::nullopt;
            }
            if (error != 0)
                return writing(to.native, error, to.directory);
        }
        if (renameat(directory, from.c_str(), directory, to.name.c_str()) != 0) {
            const int error = errno;
            unlinkat(directory, from.c_str(), 0);
            finder.changed(directory, from, false);
            return writing(to.native, error, to.directory);
        }
        finder.renamed(directory, from, to.name);
        return std::nullopt;
    }
};

SystemFileServices::SystemFileServices() : SystemFileServices(currentMappingContext()) {}

SystemFileServices::SystemFileServices(MappingContext context)
    : state_(new State(std::move(context))) {}

SystemFileServices::~SystemFileServices() = default;

std::size_t SystemFileServices::directoryScans() const {
    return state_->finder.scans();
}

addons::Error SystemFileServices::copyFile(const std::string& source, const std::string& target) {
    State& state = *state_;
    // Not blocking on a fifo or device of that name: it is refused below.
    constexpr int reading = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // The pack file is only read: spelt as on disk, it opens at once.
    std::string sourceNative;
    Descriptor in;
    struct stat sourceStatus;
    if (std::optional<std::string> written = asWritten(source, state.context)) {
        in = Descriptor(open(written->c_str(), reading));
        if (in && fstat(in.get(), &sourceStatus) == 0 && S_ISREG(sourceStatus.st_mode))
            sourceNative = std::move(*written);
        else
            in = Descriptor();
    }
    if (!in) {
        const Resolution from = resolve(source, state.context, state.finder, Spelling::AnyMatch);
        if (from.outcome != Outcome::Found)
            return inSource(notAFile(from));
        sourceNative = from.native;
        in = Descriptor(openat(from.at.get(), from.name.c_str(), reading));
        if (!in || fstat(in.get(), &sourceStatus) != 0)
            return systemError(from.native, errno);
        if (S_ISDIR(sourceStatus.st_mode))
            return systemError(from.native, EISDIR);
        if (!S_ISREG(sourceStatus.st_mode))
            return from.native + ": not an ordinary file";
    }

    const Resolution to = resolve(target, state.context, state.finder);
    if (to.outcome != Outcome::Found && to.outcome != Outcome::Absent)
        return notAFile(to);
    state.sweep(to);
    Look look;
    if (to.outcome == Outcome::Found)
        look = lookAt(to);
    if (look.refused)
        return look.refused;

    for (bool again = false;; again = true) {
        int error = 0;
        State::Temporary temporary = state.create(to, look.replacing ? 0600 : 0666, error);
        if (!temporary.fd)
            return writing(to.directory, error, to.directory);
        if (again && lseek(in.get(), 0, SEEK_SET) != 0)
            return state.discard(to, temporary, systemError(sourceNative, errno));
        if (const CopyError copied = state.copier.copy(
                in.get(), sourceStatus.st_dev, temporary.fd.get(), to.device, sourceStatus.st_size);
            copied.number)
            return state.discard(to, temporary,
                                 copied.reading
                                     ? addons::Problem(systemError(sourceNative, copied.number))
                                     : writing(to.native, copied.number, to.directory));
        if (look.replacing)
            if (addons::Error refused = takeOver(temporary.fd.get(), to.native, to.directory,
                                                 look.old, state.user, state.group))
                return state.discard(to, temporary, std::move(refused));
        bool refusedName = false;
        addons::Error placed = state.place(to, temporary, look, refusedName);
        if (!refusedName)
            return placed;
        // No way to name an unnamed file here (no /proc, no privilege): a named one, then.
        state.linkUnnamed = false;
    }
}

addons::Existence SystemFileServices::fileExists(const std::string& path) {
    const Resolution where = resolve(path, state_->context, state_->finder, Spelling::AnyMatch);
    if (where.outcome == Outcome::Failed)
        return {false, addons::Problem(where.error, where.cause, where.about)};
    if (where.outcome != Outcome::Found)
        return {false, std::nullopt};
    struct stat status;
    if (fstatat(where.at.get(), where.name.c_str(), &status, 0) != 0) {
        // A link that leads nowhere, or in a circle, is no file.
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
            return {false, std::nullopt};
        return {false, systemError(where.native, errno)};
    }
    return {S_ISREG(status.st_mode), std::nullopt};
}

addons::Error SystemFileServices::deleteFile(const std::string& path) {
    State& state = *state_;
    const Resolution where = resolve(path, state.context, state.finder);
    if (where.outcome != Outcome::Found)
        return notAFile(where);
    const int directory = where.at.get();
    state.sweep(where);
    struct stat status;
    if (fstatat(directory, where.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return systemError(where.native, errno);
    if (S_ISDIR(status.st_mode))
        return systemError(where.native, EISDIR);
    if (S_ISREG(status.st_mode))
        if (addons::Error refused =
                readOnly(directory, where.name, where.native, status, where.directory))
            return refused;
    state.finder.changing(directory);
    if (unlinkat(directory, where.name.c_str(), 0) != 0)
        return writing(where.native, errno, where.directory);
    state.finder.changed(directory, where.name, false);
    return std::nullopt;
}

} // namespace quelvara::platform
