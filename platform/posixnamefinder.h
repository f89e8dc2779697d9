#pragma once
// The name index of the POSIX file services: names found regardless of letter case in open
// directories, each large directory read once while nothing else changes it.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvara::platform {

// Finds names regardless of letter case, in open directories. Keeps the names of the last few
// directories it had to read, so that many lookups in one large directory read it once. The
// names kept are trusted only while the directory's times are the ones they were read at, or
// were brought up to date at by this program's own change: before each change of its own the
// owner calls changing(), which forgets the names when anything else has touched the directory
// since, and after it changed(), which notes the change and the directory's new times. A change
// by another program between those two calls, or within the same tick of the file system's
// clock as the previous one, cannot be told apart and stays unseen until the next change.
// Not thread-safe.
class NameFinder {
public:
    NameFinder();
    ~NameFinder();
    NameFinder(const NameFinder&) = delete;
    NameFinder& operator=(const NameFinder&) = delete;

    struct Found {
        std::optional<std::string> name; // the spelling on disk; empty when nothing matches
        int error = 0;                   // errno when the answer could not be had
    };

    // The entry of the open directory that `name` names: `name` itself when present (on a file
    // system that matches case itself, the spelling the directory holds, unless `anyMatch`),
    // else the smallest case-variant in byte order. `status` gets the directory's own, except
    // for a name found as written with `anyMatch`.
    Found find(int directory, const std::string& name, struct stat& status, bool anyMatch = false);

    // Around every change this program makes in a directory; see above. After it, `name` is
    // there or no longer, or after a rename `from` has become `name`.
    void changing(int directory);
    void changed(int directory, const std::string& name, bool present);
    void renamed(int directory, const std::string& from, const std::string& name);

    // Every entry of the open directory that the name rule matches with `name`, in the order the
    // directory listed them when it was read (entries this program made since come last); errno
    // in `error` on failure.
    std::vector<std::string> variants(int directory, const std::string& name, int& error);

    // The names of this program's temporary files found in the directory (read now unless its
    // names are kept and still current), each reported once; errno in `error` on failure.
    std::vector<std::string> leftovers(int directory, int& error);

    // How many times a directory was read in full; for the tests of the cache.
    std::size_t scans() const { return scans_; }

private:
    struct Index;
    struct Exact { // a directory known to match names exactly
        dev_t device;
        ino_t inode;
    };
    static constexpr std::size_t kept = 8;

    Index* current(int directory, const struct stat& status, int& error);
    Index* current(int directory, int& error); // the directory's status asked first
    Index* known(const struct stat& status);
    bool foldsCase(int directory, const struct stat& status, const std::string& name);

    std::list<Index> indexes_; // most recently used first
    std::vector<Exact> exact_;
    std::size_t scans_ = 0;
};

} // namespace quelvara::platform
