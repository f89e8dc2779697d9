#pragma once
// The life of a copy's temporary file beside its target: made (without a name where the file
// system allows), marked live, put in the target's place once complete, or removed; and the
// sweep of those a killed run left behind.

#include "addons/fileservices.h"
#include "platform/posixattributes.h"
#include "platform/posixpaths.h"

#include <random>
#include <set>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace quelvara::platform {

// The mark of a live temporary file, which the Windows program sets and honours too: a write
// lock on its first byte, held through the file's open description for the file's whole life
// (under Wine a Windows program's lock on those bytes is the same lock). False where it cannot
// be had: someone else holds it, or the file system keeps no locks.
bool markLive(int fd);

// Sets the mark of this program's temporary files on the open file (platform/temporarynames.h),
// or, once the file has its target's name, takes it off again. Where the file system cannot keep
// it, the file goes unmarked, and no sweep takes it.
void markTemporary(int fd);
void unmarkTemporary(int fd);

// Whether a file of that status carries the mark.
bool markedTemporary(const struct stat& status);

// Whether the directory takes new entries but lets none go (chattr +a): a temporary file named
// there could never be removed again, nor an old entry replaced.
bool appendOnly(int directory);

// Not thread-safe; one lives with each file-service object and works through its name index.
class TemporaryFiles {
public:
    TemporaryFiles(NameFinder& finder, bool unnamed) : linkUnnamed(unnamed), finder_(finder) {}

    struct Temporary {
        Descriptor fd;
        std::string name; // empty for an unnamed file
    };

    // Removes what a killed run of this program left in the directory, once a run: its own
    // temporary files only (platform/temporarynames.h), ordinary files of this user whose live
    // mark it could take itself, so that no copy under way, of this program or the Windows one,
    // holds them.
    void sweep(const Resolution& where);

    // A new empty file in the directory, unnamed where the file system allows it, so that a
    // copy broken off by a kill leaves nothing; else under this program's own pattern, marked
    // live while it has that name so that a sweep by another run leaves it alone. None in a
    // directory that would keep it for good.
    Temporary create(const Resolution& to, mode_t mode, int& error);

    // Removes a temporary file that is not wanted, and hands on why.
    addons::Error discard(const Resolution& to, Temporary& temporary, addons::Error why);

    // Puts the complete new file at the target's name. A new name is taken only while free, so
    // that a file another program made there during the copy is looked at like any old one
    // rather than covered unseen. `refusedName` when an unnamed file cannot be named here.
    addons::Error place(const Resolution& to, Temporary& temporary, Look& look, bool& refusedName);

    bool linkUnnamed = true; // whether an unnamed temporary file can be given a name here
    const uid_t user = geteuid();
    const gid_t group = getegid();

private:
    static constexpr int unnamable = -1;
    // Gives the unnamed file a name: 0, else errno, or `unnamable` where no unnamed file can be
    // named at all. By the descriptor itself where the system lets the file's opener do so (as
    // Linux does from 6.10, and for the administrator), else through /proc; which one works is
    // learnt at the first file.
    int name(int fd, int directory, const std::string& name);

    NameFinder& finder_;
    std::mt19937_64 random{std::random_device{}()};
    enum class Ability { Unknown, Yes, No };
    Ability byDescriptor = Ability::Unknown;
    std::set<std::pair<dev_t, ino_t>> swept;
};

} // namespace quelvara::platform
