#pragma once
// The file services on the player's own file system. Path texts in the game's form are mapped
// by the rules of platform/pathmap.h: either separator, names regardless of letter case, drive
// letters through the Wine prefix.

#include "addons/fileservices.h"
#include "platform/pathmap.h"

#include <string>

namespace quelvara::platform {

// Rules beyond the interface's own:
// - A game file without its owner's write permission, or one this process may not write, is
//   read-only: it is neither replaced nor deleted, and the service says so, although the system
//   would let a rename replace it.
// - A copy writes a temporary file (".quelvara-" and six characters) beside the target and
//   renames it over the target; the target keeps its old mode, and, where the system allows,
//   its owner. A new file gets the mode any new file of this process would get. The data is not
//   forced to the disk before the rename, as with an ordinary copy: after a crash of the whole
//   machine a replaced file may be empty.
// - A link in the game directory at a target's name is replaced by the new file itself; a delete
//   removes a link, never what it points to.
// One object is not for use from several threads at once.
class PosixFileServices final : public addons::FileServices {
public:
    // Maps path texts as the running program would: its working directory, its Wine prefix.
    PosixFileServices();
    explicit PosixFileServices(MappingContext context);

    addons::Error copyFile(const std::string& source, const std::string& target) override;
    addons::Existence fileExists(const std::string& path) override;
    addons::Error deleteFile(const std::string& path) override;

#ifndef _WIN32
    // How many times a directory has been read in full to match names; for the tests.
    std::size_t directoryScans() const {
        return finder_.scans();
    }
#endif

private:
    MappingContext context_;
#ifndef _WIN32
    NameFinder finder_;
    mode_t newFileMode_;
#endif
};

} // namespace quelvara::platform
