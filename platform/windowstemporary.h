#pragma once
// The life of a copy's temporary file beside its target on Windows: made under this program's
// own pattern, marked live, removed when its last handle closes until it takes its target's
// name; and the sweep of those a killed run left behind.

#include "platform/windowshandle.h"

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

namespace quelvara::platform::windows {

// The mark of a temporary file that a copy is still writing, the same for this program on every
// system: a lock on its first byte, held for its whole life. Taken without waiting.
bool markLive(HANDLE file);

// Whether the file goes when its last handle closes: a temporary file is so from its making
// until it takes its target's name, so that a killed run leaves nothing.
bool removeOnClose(HANDLE file, bool remove);

// Sets the mark of this program's temporary files on the open file (platform/temporarynames.h),
// or tells whether it carries it. Taken off again by the copy once the file has its contents.
bool markTemporary(HANDLE file);
bool markedTemporary(HANDLE file);

// Gives the open file `file` the full path `path`, replacing what is there (a link itself, not
// what it points to).
bool renameTo(HANDLE file, const std::wstring& path);

// Not thread-safe; one lives with each file-service object.
class TemporaryFiles {
public:
    TemporaryFiles();

    struct Temporary {
        Handle file; // not valid when none could be made: GetLastError() says why
        std::wstring path;
    };

    // A new temporary file in `directory` (a path ending in a backslash), locked as live and
    // removed on close until told otherwise.
    Temporary create(const std::wstring& directory);

    // Removes the temporary files that copies killed part-way left in `directory` (a path
    // ending in a backslash, `folded` its folded form) among `names`, the names of the pattern
    // its listing holds, once a run: only this program's own (platform/temporarynames.h), files
    // of this user in the directory itself whose lock this process can take itself, so never
    // one that another run, of this program on either system, is still writing.
    void sweep(const std::wstring& directory, const std::string& folded,
               const std::vector<std::wstring>& names);

    // The temporary file a refused copy could not remove from the directory `folded`, while it
    // still cannot be removed: that directory takes new entries and lets none go, and no copy
    // there makes another. Null once it is gone, or when there is none.
    const std::wstring* kept(const std::string& folded);
    void keep(const std::string& folded, std::wstring path);

private:
    std::mt19937_64 random_;
    std::set<std::string> swept_;
    std::map<std::string, std::wstring> kept_;
};

} // namespace quelvara::platform::windows
