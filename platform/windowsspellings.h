#pragma once
// The spellings names have on the volume of a directory that a copy replaces files in, so that
// a replaced file keeps the spelling its name had.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quelvara::platform::windows {

// Not thread-safe; one lives with each file-service object.
class Spellings {
public:
    // The path that replaces the existing entry `name` of `directory` (a path ending in a
    // backslash, `folded` its folded form): the entry's own spelling where the volume matches
    // names regardless of case itself, which would otherwise give it up for `name`'s, read with
    // the first replacement there. `name` elsewhere, and for a name spelt more than one way
    // there, whose variant the system picks itself when replacing it (the one it opens, which
    // the listing's order does not tell). A name spelt otherwise since the listing only takes
    // its earlier spelling back.
    std::wstring onDisk(const std::wstring& directory, const std::string& folded,
                        std::wstring_view name);

private:
    // The names of one directory as they are spelt on its volume, each by its folded form;
    // empty for a name spelt more than one way there.
    using Names = std::map<std::string, std::wstring>;
    static std::optional<Names> read(const std::wstring& directory, std::wstring_view name);

    std::map<std::string, std::optional<Names>> directories_;
};

} // namespace quelvara::platform::windows
