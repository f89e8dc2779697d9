#pragma once
// What the running program's process tells: where its file lies, its working directory, and
// where its path texts lead.

#include "platform/pathmap.h"

#include <string>

namespace quelvara::platform {

// The directory that holds the running program's file, as the system reports it, as the path
// text that leads there and nowhere else (on POSIX systems every byte a text cannot carry is
// carried, platform/utf8.h); no closing separator except at the top of a drive.
std::string programDirectory();

// The process's working directory, as a native absolute path; empty when it has none (it was
// removed).
std::string workingDirectory();

// The Wine prefix: $WINEPREFIX when set and not empty, else ".wine" in the home directory; empty
// when neither is known, and always empty on Windows, where drive letters are the system's own.
std::string winePrefix();

// The running program's context: its working directory and winePrefix().
MappingContext currentMappingContext();

#ifndef _WIN32
// $HOME, else the user's entry in the password database; empty when neither tells.
std::string homeDirectory();
#endif

} // namespace quelvara::platform
