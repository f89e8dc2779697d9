#include "platform/posixcopy.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

bool noKernelCopy(int error) {
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP ||
           error == ENOTSUP || error == EBADF;
}

} // namespace

CopyError Copier::readWriteLoop(int in, int out) {
    buffer_.resize(128 * 1024);
    for (;;) {
        const ssize_t got = read(in, buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {errno, true};
        if (got == 0)
            return {};
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(out, buffer_.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return {errno, false};
            done += put;
        }
    }
}

CopyError Copier::copy(int in, dev_t from, int out, dev_t to, off_t size) {
    const std::pair<dev_t, dev_t> pair{from, to};
    const bool shared =
        std::find(noClone_.begin(), noClone_.end(), pair) == noClone_.end() && size > 0;
    // A shared copy takes the whole file, whatever its size says.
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
    // The fast means up to the size; the plain reads after them copy whatever follows, and at
    // the true end find nothing.
    while (copied < size && (kernelCopy || sendFile)) {
        ssize_t moved;
        if (kernelCopy) {
            moved = copy_file_range(in, nullptr, out, nullptr, chunk, 0);
            // Some file systems report an early end instead of refusing.
            if ((moved < 0 && noKernelCopy(errno)) || moved == 0) {
                kernelCopy = false;
                continue;
            }
        } else {
            moved = sendfile(out, in, nullptr, chunk);
            if ((moved < 0 && (errno == EINVAL || errno == ENOSYS)) || moved == 0) {
                sendFile = false;
                continue;
            }
        }
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0)
            return {errno, false};
        copied += moved;
    }
    return readWriteLoop(in, out);
}

} // namespace quelvara::platform
