#pragma once
// The release's archives, written the same byte for byte on every system: a zip for Windows and
// a ustar tarball in a gzip stream for Linux, each entry with a fixed time, owner and mode, so
// that two builds of one commit, or the squad kit's tool on Windows and on Linux, give one sum.
// The compression is zlib's; its version is part of what the bytes depend on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelvara::tools::archive {

struct Entry {
    std::string name;    // relative, names split by '/', UTF-8; a folder's name ends in '/'
    std::string content; // a file's bytes; nothing for a folder
    bool executable = false;
};

// Folders get mode 0755, files 0644, executables 0755, every entry the owner and group 0 and the
// time `time` (seconds since 1970, UTC), in the order given. Both throw std::length_error for
// what their formats cannot hold (a file of 4 GiB or more; a name too long for ustar).
std::string zip(const std::vector<Entry>& entries, std::int64_t time);
std::string tarGz(const std::vector<Entry>& entries, std::int64_t time);

// The SHA-256 sum of `bytes` in lower-case hex, as sha256sum and certutil print it.
std::string sha256(std::string_view bytes);

// The zlib the writer was built with, and the one it runs with: the bytes hold only while both
// are the same and the same on every system.
std::string_view zlibBuilt();
std::string_view zlibRunning();

} // namespace quelvara::tools::archive
