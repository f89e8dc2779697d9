#include "platform/systemfiles.h"

#include "platform/posixpaths.h"

#include <utility>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

using Outcome = Resolution::Outcome;

constexpr char temporaryPrefix[] = "/.quelvara-XXXXXX";

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and tells whether the close worked: a late write error shows up here.
    int close() {
        const int result = ::close(std::exchange(fd_, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// This process's file mode creation mask, read without changing it where the system tells.
mode_t creationMask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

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

// Why a game file may not be changed, or nothing when it may.
addons::Error readOnly(const std::string& native, const struct stat& status,
                       const std::string& directory) {
    const auto refused = [&] {
        return addons::Problem(native + ": the file is read-only", addons::Cause::ReadOnlyFile,
                               directory);
    };
    if (!(status.st_mode & S_IWUSR))
        return refused();
    if (faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES || errno == EPERM)
            return refused();
        return writing(native, errno, directory); // a read-only file system, say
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

// Copies the whole of `in` into the empty `out` with the fastest means the two file systems
// share: a shared copy of the blocks, the kernel's own copy, then plain reads and writes. Every
// step works from the files' current positions, so a later one goes on where an earlier stopped.
CopyError copyData(int in, int out, off_t size) {
    if (ioctl(out, FICLONE, in) == 0)
        return {};
    constexpr size_t chunk = size_t{1} << 30;
    off_t copied = 0;
    bool kernelCopy = true;
    bool sendFile = true;
    for (;;) {
        ssize_t moved;
        if (kernelCopy) {
            moved = copy_file_range(in, nullptr, out, nullptr, chunk, 0);
            // Some file systems report an early end instead of refusing.
            if ((moved < 0 && noKernelCopy(errno)) || (moved == 0 && copied < size)) {
                kernelCopy = false;
                continue;
            }
        } else if (sendFile) {
            moved = sendfile(out, in, nullptr, chunk);
            if ((moved < 0 && (errno == EINVAL || errno == ENOSYS)) ||
                (moved == 0 && copied < size)) {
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
        if (moved == 0)
            return {};
        copied += moved;
    }
}

// Why a file service cannot work on what a path resolved to.
addons::Problem notAFile(const Resolution& where) {
    switch (where.outcome) {
    case Outcome::Failed:
        return where.error;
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

} // namespace

struct SystemFileServices::State {
    MappingContext context;
    NameFinder finder;
    mode_t newFileMode;
};

SystemFileServices::SystemFileServices() : SystemFileServices(currentMappingContext()) {}

SystemFileServices::SystemFileServices(MappingContext context)
    : state_(new State{std::move(context), {}, static_cast<mode_t>(0666 & ~creationMask())}) {}

SystemFileServices::~SystemFileServices() = default;

std::size_t SystemFileServices::directoryScans() const {
    return state_->finder.scans();
}

addons::Error SystemFileServices::copyFile(const std::string& source, const std::string& target) {
    const Resolution from = resolve(source, state_->context, state_->finder);
    if (from.outcome != Outcome::Found)
        return inSource(notAFile(from));
    // Not blocking on a fifo or device of that name: it is refused below.
    Descriptor in(open(from.native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat sourceStatus;
    if (in.get() < 0 || fstat(in.get(), &sourceStatus) != 0)
        return systemError(from.native, errno);
    if (S_ISDIR(sourceStatus.st_mode))
        return systemError(from.native, EISDIR);
    if (!S_ISREG(sourceStatus.st_mode))
        return from.native + ": not an ordinary file";

    const Resolution to = resolve(target, state_->context, state_->finder);
    if (to.outcome != Outcome::Found && to.outcome != Outcome::Absent)
        return notAFile(to);
    mode_t mode = state_->newFileMode;
    const struct stat* replaced = nullptr;
    struct stat targetStatus;
    if (to.outcome == Outcome::Found) {
        if (lstat(to.native.c_str(), &targetStatus) == 0) {
            if (S_ISDIR(targetStatus.st_mode))
                return systemError(to.native, EISDIR);
            if (S_ISREG(targetStatus.st_mode)) {
                if (addons::Error refused = readOnly(to.native, targetStatus, to.directory))
                    return refused;
                mode = targetStatus.st_mode & 07777;
                replaced = &targetStatus;
            }
            // A link or other special entry is replaced by the new file itself.
        } else if (errno != ENOENT) { // gone since the lookup: then it is simply a new file
            return systemError(to.native, errno);
        }
    }

    std::string temporary = to.directory + temporaryPrefix;
    Descriptor out(mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0)
        return writing(to.directory, errno, to.directory);
    const auto failed = [&](addons::Problem problem) -> addons::Error {
        unlink(temporary.c_str());
        state_->finder.touched(to.directory);
        return problem;
    };

    if (const CopyError error = copyData(in.get(), out.get(), sourceStatus.st_size); error.number)
        return failed(error.reading ? addons::Problem(systemError(from.native, error.number))
                                    : writing(to.native, error.number, to.directory));
    // Ownership first: a change of owner would clear set-id bits of the mode.
    if (replaced && (replaced->st_uid != geteuid() || replaced->st_gid != getegid())) {
        if (fchown(out.get(), replaced->st_uid, replaced->st_gid) != 0) {
            // Only the system's administrator may give a file away: the new owner is this user.
        }
    }
    if (fchmod(out.get(), mode) != 0)
        return failed(writing(to.native, errno, to.directory));
    if (const int error = out.close())
        return failed(writing(to.native, error, to.directory));
    if (rename(temporary.c_str(), to.native.c_str()) != 0)
        return failed(writing(to.native, errno, to.directory));
    state_->finder.added(to.directory, to.name);
    return std::nullopt;
}

addons::Existence SystemFileServices::fileExists(const std::string& path) {
    const Resolution where = resolve(path, state_->context, state_->finder);
    if (where.outcome == Outcome::Failed)
        return {false, where.error};
    if (where.outcome != Outcome::Found)
        return {false, std::nullopt};
    struct stat status;
    if (stat(where.native.c_str(), &status) != 0) {
        // A link that leads nowhere, or in a circle, is no file.
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
            return {false, std::nullopt};
        return {false, systemError(where.native, errno)};
    }
    return {S_ISREG(status.st_mode), std::nullopt};
}

addons::Error SystemFileServices::deleteFile(const std::string& path) {
    const Resolution where = resolve(path, state_->context, state_->finder);
    if (where.outcome != Outcome::Found)
        return notAFile(where);
    struct stat status;
    if (lstat(where.native.c_str(), &status) != 0)
        return systemError(where.native, errno);
    if (S_ISDIR(status.st_mode))
        return systemError(where.native, EISDIR);
    if (S_ISREG(status.st_mode))
        if (addons::Error refused = readOnly(where.native, status, where.directory))
            return refused;
    if (unlink(where.native.c_str()) != 0)
        return writing(where.native, errno, where.directory);
    state_->finder.removed(where.directory, where.name);
    return std::nullopt;
}

} // namespace quelvara::platform
