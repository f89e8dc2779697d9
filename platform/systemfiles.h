#pragma once
// The file services on the player's own file system. On POSIX systems, path texts in the game's
// form are mapped by the rules of platform/posixpaths.h: either separator, names regardless of
// letter case, drive letters through the Wine prefix. On Windows the system itself knows drive
// letters and matches names, so the texts go to it as full paths, only their separators and dot
// names made plain (platform/windowspaths.h).

#include "addons/fileservices.h"
#include "platform/pathmap.h"
#include "platform/process.h"

#include <cstddef>
#include <memory>
#include <string>

namespace quelvara::platform {

// Rules beyond the interface's own, on every system:
// - A game file that is read-only is neither replaced nor deleted, and the service says so,
//   although the system would let a rename replace it.
// - A copy writes a temporary file beside the target and renames it over the target, so a
//   failure leaves the old file as it was. The data is not forced to the disk before the rename,
//   as with an ordinary copy: after a crash of the whole machine a replaced file may be empty.
// - A new game file gets the attributes any new file of this process would get, never the pack
//   file's (a read-only pack file gives a writable game file).
// On POSIX systems also:
// - A game file without its owner's write permission, or one this process may not write, is
//   read-only. A replaced file's successor takes its mode, owner (where the system allows),
//   ACL and extended attributes, and never grants more than it did. Where the file system keeps
//   no modes (FAT through FUSE) the mode is left to it.
// - The temporary file has no name where the file system allows (it takes the target's name
//   only once complete), so a copy broken off by a kill leaves nothing. Elsewhere it is named
//   and marked as platform/temporarynames.h says, and the next copy or delete in its directory
//   removes those of a killed run, and nothing else.
// - What a file service looks at and what it then changes are in the one directory it opened,
//   even if another program swaps that directory for a link meanwhile. A target that another
//   program deletes during the copy is simply written anew.
// - A link in the game directory at a target's name is replaced by the new file itself; a delete
//   removes a link, never what it points to.
// - On a file system that matches names regardless of case itself, the name a game file has
//   there is kept.
// - Case variants of a name (GUN2.wa2 beside Gun2.wa2) are all that name to the game, which
//   under Wine opens whichever its directory lists first: a copy replaces the one the name rule
//   picks and removes the others, a delete removes them all (not hidden or system ones), and a
//   read-only one refuses either before anything is changed. A directory is left alone.
// - Hidden and system files as Wine marks them (the extended attribute user.DOSATTRIB) count as
//   absent to the existence test, as on Windows.
// - A named temporary file is marked live by a write lock on its first byte for its whole life,
//   as the Windows program marks its own; a leftover is removed only once that lock is had.
// On Windows also:
// - A hidden or system file counts as absent to the existence test (it asks for no special
//   attributes), so uninstall leaves it; a copy replaces it and it keeps those two attributes.
// - A reason is the system's own words in the player's language, after the path it refused:
//   where a directory on the way is missing, that directory.
// - Every name is taken as written, a trailing dot or blank included.
// - The temporary file is named and marked as above, holds a lock on its first byte while it
//   lives and goes when its process ends; the first copy or delete in a directory removes those
//   that killed runs left (this user's, in the directory itself, whose lock it can take).
// - A delete removes every case variant of the name (not hidden or system ones, nor a
//   directory), a link itself (never what it points to), and looks afterwards: a name the
//   system kept is reported as a directory that may not be changed. A variant that is read-only,
//   or that another program holds, refuses the delete before any goes.
// - A FIFO or device node counts as absent to the existence test.
// One object is not for use from several threads at once.
class SystemFileServices final : public addons::FileServices {
public:
    // Maps path texts as the running program would: its working directory, its Wine prefix.
    SystemFileServices();
    explicit SystemFileServices(MappingContext context);
#ifndef _WIN32
    // How a copy's temporary file is made: without a name where the file system allows, or
    // always named, the way taken where it does not (another file system, no /proc, no
    // privilege), so that the tests can take it on any disk.
    enum class Temporary { Unnamed, Named };
    SystemFileServices(MappingContext context, Temporary temporary);
#endif
    ~SystemFileServices() override;
    SystemFileServices(const SystemFileServices&) = delete;
    SystemFileServices& operator=(const SystemFileServices&) = delete;

    addons::Error copyFile(const std::string& source, const std::string& target) override;
    addons::Existence fileExists(const std::string& path) override;
    addons::Error deleteFile(const std::string& path) override;
#ifndef _WIN32
    // The game directory stays open from a press's first file to its end.
    void pressBegins() override;
    void pressEnds() override;
#endif

    // How many times a directory has been read in full to match names; for the tests. Always 0
    // where the system matches names itself.
    std::size_t directoryScans() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace quelvara::platform
