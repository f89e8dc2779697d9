/*
 * Cuts a Windows path into the top of its drive and the names below it, then builds tidy paths and
 * list rows from the pieces. listPath and directoryRows both start with split, which gets the top
 * from driveTop but skips its characters itself, and joined puts the names back with single
 * backslashes. The two walks over a share's names must agree, or a name would be lost or shown
 * twice.
 */
#include "win32/dirrows.h"

namespace quelvara::win32 {

namespace {

bool separator(char c) {
    return c == '\\' || c == '/';
}

// Where the names below the top of the drive start, and the top itself.
struct Split {
    std::string top;
    // Views into the path given to split, so that text must outlive them.
    std::vector<std::string_view> names;
};

Split split(std::string_view path) {
    Split s{driveTop(path), {}};
    std::size_t at = 0;
    // "C:Games" is cut just as "C:\Games" is: top "C:\", one name "Games".
    if (path.size() >= 2 && path[1] == ':') {
        at = 2;
    } else if (!s.top.empty()) { // a share: past "\\server\share"
        at = 2;
        for (int names = 0; names < 2; ++names) {
            while (at < path.size() && separator(path[at]))
                ++at;
            while (at < path.size() && !separator(path[at]))
                ++at;
        }
    }
    while (at < path.size()) {
        while (at < path.size() && separator(path[at]))
            ++at;
        const std::size_t start = at;
        while (at < path.size() && !separator(path[at]))
            ++at;
        // A closing separator leaves an empty run at the end, which is no name.
        if (at > start)
            s.names.push_back(path.substr(start, at - start));
    }
    return s;
}

std::string joined(const std::string& top, std::span<const std::string_view> names) {
    std::string path = top;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A top brings its own closing backslash, so only the later names need one before them.
        if (i > 0)
            path += '\\';
        path.append(names[i]);
    }
    return path;
}

} // namespace

std::string driveTop(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return std::string(path.substr(0, 2)) + '\\';
    if (path.size() < 3 || !separator(path[0]) || !separator(path[1]))
        return {};
    // "\\server\share": both names are part of the top.
    std::string top = "\\\\";
    std::size_t at = 2;
    for (int names = 0; names < 2; ++names) {
        while (at < path.size() && separator(path[at]))
            ++at;
        const std::size_t start = at;
        while (at < path.size() && !separator(path[at]))
            ++at;
        // A lone "\\server" has no share and so gives no top.
        if (at == start)
            return {};
        top.append(path.substr(start, at - start));
        top += '\\';
    }
    return top;
}

std::string listPath(std::string_view directory) {
    const Split s = split(directory);
    return joined(s.top, s.names);
}

std::vector<DirRow> directoryRows(std::string_view directory,
                                  std::span<const platform::Subdirectory> subdirectories) {
    const Split s = split(directory);
    std::vector<DirRow> rows;
    rows.reserve(1 + s.names.size() + subdirectories.size());
    rows.push_back({s.top, s.top, 0, true});
    // For "C:\Games\Maps" the row at depth 1 opens "C:\Games"; the one at depth 2 shows "Maps" and
    // opens the whole path.
    for (std::size_t depth = 1; depth <= s.names.size(); ++depth)
        rows.push_back({std::string(s.names[depth - 1]),
                        joined(s.top, std::span(s.names).first(depth)), static_cast<int>(depth),
                        true});
    const std::string open = joined(s.top, s.names);
    // The top already ends in a backslash: "C:\" + "Games", but "C:\Games" + "\" + "Maps".
    const std::string parent = s.names.empty() ? open : open + '\\';
    const int below = static_cast<int>(s.names.size()) + 1;
    for (const auto& sub : subdirectories)
        rows.push_back({sub.display, parent + sub.name, below, false});
    return rows;
}

} // namespace quelvara::win32
