#pragma once
// How the game's path texts reach real files on a POSIX file system: each parsed text is resolved
// one name at a time against the disk, matching each name regardless of letter case (the rules
// are in platform/pathmap.h).

#include "platform/pathmap.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quelvara::platform {

// Where a parsed path starts on disk: "/", the working directory, or the directory a drive
// letter's link leads to (the link itself when it leads nowhere). An error for a letter that
// has no link, or drive letters without a prefix.
struct Start {
    std::string directory;
    std::optional<std::string> error;
};
Start startOf(const PathText& path, const MappingContext& context);

// Finds names regardless of letter case. Keeps the folded names of the last few directories it
// had to read, so that many lookups in one large directory read it once; a directory is read
// again when its modification time has changed, and the owner reports its own changes with
// added() and removed() so that they do not cost a new reading. A change by another program
// within the same tick of the file system's clock as the directory's previous change cannot be
// told apart and stays unseen until the directory changes again. Not thread-safe.
class NameFinder {
public:
    struct Found {
        std::optional<std::string> name; // the spelling on disk; empty when nothing matches
        int error = 0;                   // errno when the answer could not be had
    };

    // The entry of `directory` (a native path) that `name` names: `name` itself when present,
    // else the smallest case-variant in byte order.
    Found find(const std::string& directory, const std::string& name);

    // Tells the finder of an entry this program created or removed in `directory`.
    void added(const std::string& directory, const std::string& name);
    void removed(const std::string& directory, const std::string& name);
    // Tells the finder that the directory changed without any lasting new or removed name (a
    // temporary file that came and went).
    void touched(const std::string& directory);

    // How many times a directory was read in full; for the tests of the cache.
    std::size_t scans() const { return scans_; }

private:
    struct Index {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        // folded name -> the spellings on disk, smallest first
        std::unordered_map<std::string, std::vector<std::string>> names;
    };
    static constexpr std::size_t kept = 8;

    Index* cached(const std::string& directory, int& error);
    Index* known(const struct stat& status);
    void update(const std::string& directory, const std::string& name, bool present);

    std::list<Index> indexes_; // most recently used first
    std::size_t scans_ = 0;
};

// A path text resolved against the file system, up to its last name.
struct Resolution {
    enum class Outcome {
        Found,            // `native` exists (as any kind of entry; a link is not followed)
        Absent,           // the directory exists, the last name matches nothing in it
        Directory,        // the text ends in the directory itself: no name, ".", ".."
        MissingDirectory, // a directory on the way does not exist or is no directory
        Failed,           // the text cannot be mapped or a lookup failed; see `error`
    };
    Outcome outcome = Outcome::Failed;
    std::string directory; // native path of the directory holding the last name
    std::string name;      // the last name as spelled on disk, or as given when absent
    std::string native;    // directory + "/" + name; for MissingDirectory the part that failed
    int errorNumber = 0;   // the system's reason, where the system gave one
    std::string error;     // readable reason for Failed: the native path and what went wrong
};

Resolution resolve(std::string_view text, const MappingContext& context, NameFinder& finder);

// "<what>: <the system's reason>", the form of every error text of the file services.
std::string systemError(const std::string& what, int errorNumber);

} // namespace quelvara::platform
