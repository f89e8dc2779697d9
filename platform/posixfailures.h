#pragma once
// What kind of trouble the POSIX file services met, for the player's message, which groups
// failures by it (addons::Cause) and names the directory it is about.

#include "addons/fileservices.h"

#include <string>

#include <sys/stat.h>

namespace quelvara::platform {

// "<what>: <the system's reason>", the form of every error text of the file services.
std::string systemError(const std::string& what, int errorNumber);

// What kind of trouble an error met while writing in `directory` is, for the player's message,
// which groups failures by it, and by the error's number where it names none.
addons::Problem writing(const std::string& what, int errorNumber, const std::string& directory);

// Why a game file may not be changed, or nothing when it may. Asked in the directory the file
// was found in.
addons::Error readOnly(int directory, const std::string& name, const std::string& native,
                       const struct stat& status, const std::string& where);

// The problem, as one that lies with a copy's source.
addons::Problem inSource(addons::Problem problem);

// Errors of a file system that has no such feature, or does not let anyone use it.
bool unsupported(int error);

} // namespace quelvara::platform
