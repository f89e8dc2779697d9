#pragma once
// The three file services that install and uninstall call. They take complete path texts in the
// game's own form (backslash separators, names matched regardless of letter case); how such a
// text reaches a real file is the platform's business.

#include <optional>
#include <string>
#include <utility>

namespace quelvara::addons {

// What kind of trouble a failed service met. The message the player reads groups failures by
// it, so it must come from the service, never from reading the words of the reason.
enum class Cause {
    Other,             // only the reason tells
    MissingDirectory,  // a directory on the way does not exist; `about` is the first one missing
    MissingFile,       // the file to copy from does not exist; `about` is its directory
    ReadOnlyFile,      // the file may not be replaced or deleted; `about` is its directory
    ReadOnlyDirectory, // nothing may be written in the directory `about`
    NoSpace,           // the disk that holds the directory `about` is full
    MissingDrive,      // the drive `about` ("Q:") that the path starts on does not exist
    MissingWinePrefix, // drive letters lead nowhere: the Wine prefix `about` does not exist
    FolderInTheWay,    // a directory stands at the file's name in the directory `about`
    InUse,             // another program has the file open and lets nobody change it (the
                       // game, say); `about` is its directory
    NameTooLong,       // a name or the whole path is too long for the system; `about` is the
                       // path it found too long
};

struct Problem {
    Problem(std::string why) : reason(std::move(why)) {}
    Problem(const char* why) : reason(why) {}
    Problem(std::string why, Cause kind, std::string where, bool fromSource = false)
        : reason(std::move(why)), cause(kind), about(std::move(where)), inSource(fromSource) {}

    // The system's own number for what went wrong and its words for that number alone.
    Problem withCode(int number, std::string words) && {
        code = number;
        systemWords = std::move(words);
        return std::move(*this);
    }

    std::string reason; // in words a player can read: the path and the system's own words
    Cause cause = Cause::Other;
    std::string about{};   // the directory the cause is about, spelt as the system spells it
    bool inSource = false; // a copy's trouble lies with its source, not its target
    // The system's number for the trouble (errno, or a Windows error code), 0 where the service
    // had none to give: failures of no named cause are grouped by it.
    int code = 0;
    std::string systemWords{}; // the system's words for `code`, without any path
};

// Why a service failed; empty optional means it worked.
using Error = std::optional<Problem>;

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

    // Removes the file of that name: every letter-case variant of it where a directory holds
    // several, since each is that name to the game; a link is removed, never what it points to.
    virtual Error deleteFile(const std::string& path) = 0;

    // Where the files of one press of Install or UnInstall begin and end: what the services
    // open for its files (the game directory) they may keep until it ends. Nothing by default.
    virtual void pressBegins() {}
    virtual void pressEnds() {}
};

} // namespace quelvara::addons
