#pragma once
// How the game's path texts reach real files on a POSIX file system: each parsed text is resolved
// one name at a time against the disk, matching each name regardless of letter case (the rules
// are in platform/pathmap.h). A resolved text keeps its directory open, so that what is looked
// at there and what is then changed there are in the same directory, even when another program
// swaps a directory on the way for a link meanwhile; one press of Install or UnInstall may keep
// the game directory open across its files (KeptDirectory).

#include "addons/fileservices.h"
#include "platform/pathmap.h"
#include "platform/posixdescriptor.h"
#include "platform/posixnamefinder.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace quelvara::platform {

// Where a parsed path starts on disk: "/", the working directory, or the directory a drive
// letter's link leads to (the link itself when it leads nowhere). An error for a letter that
// has no link, or drive letters without a prefix.
struct Start {
    std::string directory;
    std::optional<std::string> error;
    // For a drive letter that leads nowhere: which trouble it is, and what it is about (the
    // drive, or the Wine prefix that does not exist).
    addons::Cause cause = addons::Cause::Other;
    std::string about{};
};
Start startOf(const PathText& path, const MappingContext& context);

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
    addons::Cause cause = addons::Cause::Other; // for Failed: the kind of trouble, where known
    std::string about;                          // what `cause` is about
    // For Found and Absent the directory holding the name, for Directory the directory itself,
    // opened (O_PATH) where it was looked at, with its device and inode numbers (0 for a name
    // found as written with Spelling::AnyMatch).
    SharedDescriptor at;
    dev_t device = 0;
    ino_t inode = 0;
};

// What a caller needs of the last name: its spelling on disk, to create or replace the entry;
// or only the entry it leads to, to read or delete it (a file system that matches case itself
// then finds it as written, and the directory's own spelling is not asked for).
enum class Spelling { OnDisk, AnyMatch };

// The directory of the last name that the files of one press look at again and again (the game
// directory), kept open between them: used again only while its path as written still leads to
// it (the same device and inode, which no other directory can have while it is held open), and
// opened afresh otherwise. Empty until a text's directory opens as written.
struct KeptDirectory {
    std::string path; // native, as written
    SharedDescriptor at;
    dev_t device = 0;
    ino_t inode = 0;
};

// `kept`, where given, is the press's directory: used when the text's directory is its path and
// still leads to it, and made that directory when it opens as written.
Resolution resolve(std::string_view text, const MappingContext& context, NameFinder& finder,
                   Spelling spelling = Spelling::OnDisk, KeptDirectory* kept = nullptr);

// The native path of the text as it is written, letter case and all, where the system can take
// it as it stands (no "." or ".." left to walk); nothing is looked up but a drive's link. For a
// first try that spares the walk name by name when the text is spelt as on disk.
std::optional<std::string> asWritten(std::string_view text, const MappingContext& context);

// The path by which /proc names the file open as `fd`.
std::string procPath(int fd);

// Why a file service cannot work on what a path resolved to.
addons::Problem notAFile(const Resolution& where);

} // namespace quelvara::platform
