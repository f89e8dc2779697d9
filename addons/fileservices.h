#pragma once
// The three file services that install and uninstall call. They take complete path texts in the
// game's own form (backslash separators, names matched regardless of letter case); how such a
// text reaches a real file is the platform's business.

#include <optional>
#include <string>

namespace quelvara::addons {

// Why a service failed, in words a player can read; empty optional means it worked.
using Error = std::optional<std::string>;

struct Existence {
    bool exists = false;
    Error error; // set when the answer could not be had (the path cannot be mapped, no access)
};

class FileServices {
public:
    virtual ~FileServices() = default;

    // Copies source to target. An existing target is replaced whole: until the new content is
    // complete the old file stays as it was, and a failure leaves nothing half written.
    virtual Error copyFile(const std::string& source, const std::string& target) = 0;

    // True only for an ordinary file (or a link to one); a directory, a broken link or anything
    // else counts as absent, and so does a path whose directories do not exist.
    virtual Existence fileExists(const std::string& path) = 0;

    // Removes the one entry of that name; a link is removed, never what it points to.
    virtual Error deleteFile(const std::string& path) = 0;
};

} // namespace quelvara::addons
