#pragma once
// File services over an imagined file system held in memory, for tests of the layers above. It
// reads path texts with the same parse step and compares names by the same rule as the real
// services, so a test that passes here means the same paths on the player's disk.

#include "addons/fileservices.h"
#include "platform/pathmap.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quelvara::testing {

// Every drive letter and the top of the file system exist from the start; relative texts start
// at the top. A new entry keeps the spelling it was first given; a later copy under a
// case-variant of its name replaces the content only. Links, modes and read-only files are not
// modelled: failOn() stands in for any failure.
class MemoryFileServices final : public addons::FileServices {
public:
    // Adds a directory, and any directories above it that are missing.
    void addDirectory(const std::string& path);
    // Adds or replaces a file, adding the directories above it that are missing.
    void addFile(const std::string& path, std::string content);
    // The content of the file of that name, when there is one.
    std::optional<std::string> content(const std::string& path) const;
    // Every file, spelled as stored ("c:/Games/disp.bm2", "/g/x.bm2"), in byte order of the keys.
    std::vector<std::string> files() const;
    // The services failOn() may be limited to.
    enum class Service { Any, Copy, Exists, Delete };
    // From now on every service given this path (either path, for a copy) fails with `reason`;
    // or only the one service named, so that a test can make a delete fail after its test held.
    void failOn(const std::string& path, std::string reason, Service only = Service::Any);
    // The services called so far, in order: "copy SOURCE TARGET", "exists PATH", "delete PATH",
    // the paths as they were given.
    std::vector<std::string> calls() const { return calls_; }

    addons::Error copyFile(const std::string& source, const std::string& target) override;
    addons::Existence fileExists(const std::string& path) override;
    addons::Error deleteFile(const std::string& path) override;

private:
    struct Entry {
        std::string spelling;
        bool directory = false;
        std::string content;
    };
    // A path text reduced to the keys of the entries along it: keys[0] is the top ("/" or
    // "c:/"), keys[i] the folded path of the first i names.
    struct Place {
        std::vector<std::string> keys;
        std::vector<std::string> names;
        std::optional<std::string> error;
    };

    static Place locate(const std::string& path);
    const Entry* find(const std::string& key) const;
    addons::Error failure(const Place& place, Service service) const;
    // The spelling of a new entry for the first i names: its directory's spelling and the name.
    std::string spelling(const Place& place, std::size_t i) const;
    // Makes the first `count` names of the place directories where they are missing.
    void makeDirectories(const Place& place, std::size_t count);
    // Why no file can be written at the place, or nothing when its directory is there.
    addons::Error checkDirectory(const std::string& path, const Place& place) const;

    std::map<std::string, Entry> entries_;
    struct Refusal {
        std::string reason;
        Service only = Service::Any;
    };
    std::map<std::string, Refusal> failures_; // folded key -> why it fails
    std::vector<std::string> calls_;
};

} // namespace quelvara::testing
