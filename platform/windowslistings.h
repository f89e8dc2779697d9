#pragma once
// What one reading of a directory tells the Windows file services, read at the first copy or
// delete there in a run: the spelling each name has on the volume, and the names of this
// program's temporary files there for the sweep.
//
// Under Wine every lookup of a name not spelt there as written reads the whole directory, so a
// name looked up in the spelling the listing gives costs nothing more in a large directory. The
// spellings are only a hint: the system matches names regardless of case itself, so one out of
// date only costs that reading again. A name the listing lacks is looked up as written: the
// listing does not say that it is absent.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quelvara::platform::windows {

struct Listing {
    // Each name by its folded form; empty for a name spelt more than one way there, whose
    // variant the system picks itself (the one it opens, which the listing's order does not
    // tell).
    std::unordered_map<std::string, std::wstring> spellings;
    std::vector<std::wstring> temporaries; // names of the pattern of this program's temporaries

    // `name` as the directory spells it, where the listing knows one spelling; else `name`.
    std::wstring spelling(std::wstring_view name) const;
    // This program made a new entry `spelt`, or removed every spelling of `name` but hidden or
    // system ones.
    void made(const std::wstring& spelt);
    void removed(std::wstring_view name);
};

// Not thread-safe; one lives with each file-service object.
class Listings {
public:
    // The listing of `directory` (a path ending in a backslash, `folded` its folded form), read
    // now unless this run has read it; null where it cannot be read.
    Listing* of(const std::wstring& directory, const std::string& folded);

private:
    std::unordered_map<std::string, Listing> read_;
};

} // namespace quelvara::platform::windows
