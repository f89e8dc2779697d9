#pragma once
#include <string>

namespace quelvara::platform {

// The directory that holds the running program's file, as the system reports it; no closing
// separator except at the top of a drive.
std::string programDirectory();

// The process's working directory, as a native absolute path.
std::string workingDirectory();

} // namespace quelvara::platform
