#pragma once
// Copying a file's bytes with the fastest means two file systems share.

#include <sys/types.h>

#include <utility>
#include <vector>

namespace quelvara::platform {

struct CopyError {
    int number = 0;       // errno, 0 when everything was copied
    bool reading = false; // whether the source, not the target, failed
};

// Copies a file's bytes into an empty one with the fastest means the two file systems share: a
// shared copy of the blocks, the kernel's own copy, then plain reads and writes. It remembers
// which file systems cannot share blocks, so that it does not ask again for every file.
class Copier {
public:
    // Copies `in` to its end from the files' current positions; every step goes on where an
    // earlier one stopped. `size` is what its status said when it was opened: a hint of how much
    // the fast means should copy before a read looks for more, never taken for the end, since
    // some file systems (procfs, several through FUSE) report 0 for a file with content.
    CopyError copy(int in, dev_t from, int out, dev_t to, off_t size);

private:
    CopyError readWriteLoop(int in, int out);

    std::vector<std::pair<dev_t, dev_t>> noClone_;
    std::vector<char> buffer_; // for plain reads and writes, made at the first
};

} // namespace quelvara::platform
