#pragma once
// Why a Windows file service failed: the system's own words after the path it refused (where a
// directory on the way is missing, that directory), and the kind of trouble the player's message
// groups failures by (addons::Cause), with the directory it is about.

#include "addons/fileservices.h"
#include "platform/windowspaths.h"

#include <cstddef>
#include <string>

#include <windows.h>

namespace quelvara::platform::windows {

// The first `length` characters of `full`'s path, as a text.
std::string text(const FullPath& full, std::size_t length = std::wstring::npos);

// The directory that holds `full`'s last name, as a text; the top keeps its backslash.
std::string directoryOf(const FullPath& full);

// `full` cut to the directory that holds its last name (the top keeps its backslash).
FullPath directoryPath(const FullPath& full);

// Whether the code says that a name or a directory on the way does not exist.
bool notThere(DWORD code);

// The kind of trouble an error code of the system's names, where the code alone tells it: the
// one mapping of the Windows file services' codes to kinds.
addons::Cause causeOf(DWORD code);

// Why the system could not find `full`: the first directory on the way that is missing or no
// directory, or else the file itself.
addons::Problem notFound(const FullPath& full, DWORD code);

// The reason for a failed call on `full`, the missing part named where something was missing.
addons::Problem refused(const FullPath& full, DWORD code);

// A directory, or a link to one, stands at the name of the file: the player sees a folder there.
// `what` says which, after the path.
addons::Problem folderInTheWay(const FullPath& full, const char* what);

// A game file that is neither replaced nor deleted.
addons::Problem readOnly(const FullPath& full);

// A copy's trouble that lies with the pack file.
addons::Problem inSource(addons::Problem problem);

// The kind of trouble a refused replacement or delete of `full` met: the system refuses to
// replace a file that another program holds as it refuses a directory that may not be changed.
addons::Problem replaceRefused(const FullPath& full, DWORD code);

// Nothing new may be made in `directory`, the directory of a copy's target: named as that
// directory, with its own disk's or protection's kind of trouble.
addons::Problem notMadeIn(const FullPath& directory, DWORD code);

// A directory that keeps a temporary file `temporary` (a path on `directory`'s volume) which it
// will not let go: nothing new may be made there either.
addons::Problem keepsTemporary(const FullPath& directory, const std::wstring& temporary);

} // namespace quelvara::platform::windows
