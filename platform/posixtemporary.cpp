#include "platform/posixtemporary.h"

#include "platform/posixfailures.h"
#include "platform/temporarynames.h"

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace quelvara::platform {

bool markLive(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool appendOnly(int directory) {
    // One call where the file system reports the flag with a file's status (ext4, XFS, btrfs).
    struct statx status {};
    if (statx(directory, "", AT_EMPTY_PATH, 0, &status) == 0 &&
        (status.stx_attributes_mask & STATX_ATTR_APPEND) != 0)
        return (status.stx_attributes & STATX_ATTR_APPEND) != 0;
    Descriptor reading(openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    return reading && ioctl(reading.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & FS_APPEND_FL) != 0;
}

// Both times at once: exFAT through FUSE ignores a change of one time alone.
void markTemporary(int fd) {
    const struct timespec times[2] = {{temporaryMark, 0}, {0, UTIME_NOW}};
    (void)futimens(fd, times);
}

void unmarkTemporary(int fd) {
    const struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    (void)futimens(fd, times);
}

bool markedTemporary(const struct stat& status) {
    return status.st_atim.tv_sec == temporaryMark && status.st_atim.tv_nsec == 0;
}

void TemporaryFiles::sweep(const Resolution& where) {
    const int directory = where.at.get();
    if (!swept.insert({where.device, where.inode}).second)
        return;
    int error = 0;
    for (const std::string& name : finder_.leftovers(directory, error)) {
        Descriptor file(openat(directory, name.c_str(),
                               O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat held, named;
        if (!file || fstat(file.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
            held.st_uid != user || !markedTemporary(held) || !markLive(file.get()))
            continue;
        if (fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_ino != held.st_ino || named.st_dev != held.st_dev)
            continue;
        finder_.changing(directory);
        if (unlinkat(directory, name.c_str(), 0) == 0)
            finder_.changed(directory, name, false);
    }
}

TemporaryFiles::Temporary TemporaryFiles::create(const Resolution& to, mode_t mode, int& error) {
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
    if (appendOnly(directory)) {
        error = EPERM;
        return {};
    }
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = newTemporaryName(random);
        finder_.changing(directory);
        Descriptor fd(openat(directory, name.c_str(),
                             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!fd && errno == EEXIST)
            continue;
        if (!fd) {
            error = errno;
            return {};
        }
        finder_.changed(directory, name, true);
        markTemporary(fd.get());
        // Held or swept by another run's sweep between its creation and the mark: leave it
        // to that sweep and take another. A file system without locks goes unmarked; no
        // sweep can take the mark there either.
        if (!markLive(fd.get()) && (errno == EAGAIN || errno == EACCES))
            continue;
        struct stat status;
        if (fstat(fd.get(), &status) == 0 && status.st_nlink == 0)
            continue;
        return {std::move(fd), std::move(name)};
    }
    error = EEXIST;
    return {};
}

addons::Error TemporaryFiles::discard(const Resolution& to, Temporary& temporary,
                                      addons::Error why) {
    if (!temporary.name.empty()) {
        const int directory = to.at.get();
        finder_.changing(directory);
        if (unlinkat(directory, temporary.name.c_str(), 0) == 0)
            finder_.changed(directory, temporary.name, false);
    }
    return why;
}

int TemporaryFiles::name(int fd, int directory, const std::string& name) {
    if (byDescriptor != Ability::No) {
        if (linkat(fd, "", directory, name.c_str(), AT_EMPTY_PATH) == 0) {
            byDescriptor = Ability::Yes;
            return 0;
        }
        if (byDescriptor == Ability::Yes || (errno != EPERM && errno != ENOENT))
            return errno;
    }
    if (linkat(AT_FDCWD, procPath(fd).c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        byDescriptor = Ability::No;
        return 0;
    }
    const int error = errno;
    struct stat status;
    // Neither way, in a directory that is still there: no /proc, no privilege.
    if (error == ENOENT && access("/proc/self/fd", F_OK) != 0 && fstat(directory, &status) == 0 &&
        status.st_nlink > 0)
        return unnamable;
    return error;
}

addons::Error TemporaryFiles::place(const Resolution& to, Temporary& temporary, Look& look,
                                    bool& refusedName) {
    const int directory = to.at.get();
    const int fd = temporary.fd.get();
    const bool unnamed = temporary.name.empty();
    // The live mark belongs to the open file, not to one descriptor: this one keeps it
    // through the close below until the file has its name.
    Descriptor marked;
    if (!unnamed) {
        marked = Descriptor(fcntl(fd, F_DUPFD_CLOEXEC, 0));
        // A late write error shows at the close: the old file stays then.
        if (const int error = temporary.fd.close())
            return discard(to, temporary, writing(to.native, error, to.directory));
    }
    finder_.changing(directory);
    if (!look.replacing) {
        int error = 0;
        if (unnamed) {
            error = name(fd, directory, to.name);
            if (error == 0) {
                finder_.changed(directory, to.name, true);
                return std::nullopt;
            }
        } else if (renameat2(directory, temporary.name.c_str(), directory, to.name.c_str(),
                             RENAME_NOREPLACE) == 0) {
            finder_.renamed(directory, temporary.name, to.name);
            unmarkTemporary(marked.get());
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
                    again = Descriptor(
                        openat(directory, temporary.name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
                if (!unnamed && !again)
                    return discard(to, temporary, writing(to.native, errno, to.directory));
                if (addons::Error refused = takeOver(unnamed ? fd : again.get(), to.native,
                                                     to.directory, look.old, user, group))
                    return discard(to, temporary, std::move(refused));
            }
            finder_.changing(directory);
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
        // Named for a moment only; marked live first, so that a sweep by another run spares
        // it, and marked as this program's, so that one sweeps it after a kill.
        (void)markLive(fd);
        markTemporary(fd);
        int error = EEXIST;
        for (int tries = 0; tries < 100 && error == EEXIST; ++tries) {
            from = newTemporaryName(random);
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
        finder_.changed(directory, from, false);
        return writing(to.native, error, to.directory);
    }
    finder_.renamed(directory, from, to.name);
    unmarkTemporary(unnamed ? fd : marked.get());
    return std::nullopt;
}

} // namespace quelvara::platform
