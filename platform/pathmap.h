#pragma once
// How the game's path texts reach real files. A text such as "C:\Games\SubSpace\disp.bm2" or
// "/home/p/SubSpace\disp.bm2" is first parsed on its own (no disk involved), then resolved one
// name at a time against the file system, matching each name regardless of letter case.
//
// The rules, in the game's terms:
// - Both "\" and "/" separate names, and a run of them counts as one, so a drive root joined
//   with a name ("C:\" + "\x") works.
// - "X:" at the start is a drive letter of the player's Wine prefix, mapped through the link
//   "<prefix>/dosdevices/x:" as Wine does; "C:x" counts as "C:\x" (no per-drive current
//   directory here). A letter without such a link is an error naming the letter.
// - A text starting with a separator starts at the top of the file system (on Windows, the top
//   of the current drive). Any other text is relative to the working directory, the path
//   field's prompt "Your Subspace Path . ." included, which then simply names no directory.
// - "." and ".." are handed to the system as they stand, so ".." leaves the real directory
//   reached so far, as the system would. Blanks are part of a name; nothing is trimmed.
// - Each name is first looked up as written. Only when it is absent are the directory's names
//   compared by the name rule; among several case-variants the smallest in byte order is
//   taken. A name that matches nothing is created as written.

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

// The Wine prefix: $WINEPREFIX when set and not empty, else ".wine" in the home directory; empty
// when neither is known.
std::string winePrefix();

// What a relative text and a drive letter resolve against.
struct MappingContext {
    std::string workingDirectory; // native absolute path; relative texts start here
    std::string winePrefix;       // drive letters map through its "dosdevices"; empty: none do
};

// The running program's context: its working directory and winePrefix().
MappingContext currentMappingContext();

// A path text taken apart, before anything is looked up.
struct PathText {
    enum class Kind { Absolute, Drive, Relative };
    Kind kind = Kind::Relative;
    char drive = 0;                      // the letter in lower case, for Kind::Drive
    std::vector<std::string> components; // the names in order; "." and ".." kept

    bool operator==(const PathText&) const = default;
};

struct ParsedPath {
    PathText path;
    std::optional<std::string> error; // why the text names no path: NUL byte, too long
};

ParsedPath parsePath(std::string_view text);

#ifndef _WIN32 // on Windows the system itself knows drive letters and matches names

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

#endif

} // namespace quelvara::platform
