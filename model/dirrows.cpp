#include "model/dirrows.h"

#include <cstddef>

namespace quelvara::model {

namespace {

// The names below the top, parted by `separator` (on Windows by either slash).
std::vector<std::string_view> namesBelow(std::string_view top, std::string_view directory,
                                         char separator) {
    const auto parts = [separator](char c) {
        return c == separator || (separator == '\\' && c == '/');
    };
    std::vector<std::string_view> names;
    // A top without its closing separator is the top itself.
    std::size_t at = std::min(top.size(), directory.size());
    // A share's top spells its server and share names as the path does, in any slashes:
    // count the names the top holds rather than its bytes.
    if (separator == '\\' && top.size() > 2 && top[0] == '\\' && top[1] == '\\') {
        at = 0;
        for (int skipped = 0; skipped < 2 && at < directory.size(); ++skipped) {
            while (at < directory.size() && parts(directory[at]))
                ++at;
            while (at < directory.size() && !parts(directory[at]))
                ++at;
        }
    }
    while (at < directory.size()) {
        while (at < directory.size() && parts(directory[at]))
            ++at;
        const std::size_t start = at;
        while (at < directory.size() && !parts(directory[at]))
            ++at;
        if (at > start)
            names.push_back(directory.substr(start, at - start));
    }
    return names;
}

std::string joined(std::string_view top, std::span<const std::string_view> names, char separator) {
    std::string path(top);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            path += separator;
        path.append(names[i]);
    }
    return path;
}

} // namespace

std::vector<DirRow> directoryRows(std::string_view top, std::string_view directory,
                                  std::span<const platform::Subdirectory> subdirectories,
                                  char separator) {
    const std::vector<std::string_view> names = namesBelow(top, directory, separator);
    std::vector<DirRow> rows;
    rows.reserve(1 + names.size() + subdirectories.size());
    rows.push_back({platform::displayName(top), std::string(top), 0, true});
    for (std::size_t depth = 1; depth <= names.size(); ++depth)
        rows.push_back({platform::displayName(names[depth - 1]),
                        joined(top, std::span(names).first(depth), separator),
                        static_cast<int>(depth), true});
    const std::string open = joined(top, names, separator);
    const std::string parent = names.empty() ? open : open + separator;
    const int below = static_cast<int>(names.size()) + 1;
    for (const auto& sub : subdirectories)
        rows.push_back({sub.display, parent + sub.name, below, false});
    return rows;
}

std::string listedPath(std::string_view top, std::string_view directory, char separator) {
    return joined(top, namesBelow(top, directory, separator), separator);
}

std::string posixTop(std::string_view driveRoot, std::string_view directory) {
    std::string root(driveRoot.empty() ? "/" : driveRoot);
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    const bool holds = root == "/" || directory == root ||
                       (directory.size() > root.size() && directory.starts_with(root) &&
                        directory[root.size()] == '/');
    if (!holds || root == "/")
        return "/";
    return root + '/';
}

std::string windowsTop(std::string_view path) {
    const auto parts = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return std::string(path.substr(0, 2)) + '\\';
    if (path.size() < 3 || !parts(path[0]) || !parts(path[1]))
        return {};
    // "\\server\share": both names are part of the top.
    std::string top = "\\\\";
    std::size_t at = 2;
    for (int names = 0; names < 2; ++names) {
        while (at < path.size() && parts(path[at]))
            ++at;
        const std::size_t start = at;
        while (at < path.size() && !parts(path[at]))
            ++at;
        if (at == start)
            return {};
        top.append(path.substr(start, at - start));
        top += '\\';
    }
    return top;
}

} // namespace quelvara::model
