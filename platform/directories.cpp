#include "platform/directories.h"

#include "platform/namerule.h"
#include "platform/utf8.h"

#include <algorithm>
#include <utility>

namespace quelvara::platform {

std::string displayName(std::string_view raw) {
    std::string shown;
    shown.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        char32_t c;
        const std::size_t length = utf8::decode(raw, at, c);
        if (length == 0) {
            shown += "\xEF\xBF\xBD";
            ++at;
        } else {
            shown.append(raw.substr(at, length));
            at += length;
        }
    }
    return shown;
}

void sortByName(std::vector<Subdirectory>& entries) {
    std::vector<std::pair<std::string, Subdirectory>> keyed;
    keyed.reserve(entries.size());
    for (Subdirectory& entry : entries) {
        std::string key = foldName(entry.name);
        keyed.emplace_back(std::move(key), std::move(entry));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    entries.clear();
    for (auto& [key, entry] : keyed)
        entries.push_back(std::move(entry));
}

} // namespace quelvara::platform
