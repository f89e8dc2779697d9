#include "support/memoryfiles.h"

#include "platform/namerule.h"

namespace quelvara::testing {

using namespace platform;

namespace {

const char* const noSuchFile = "No such file or directory";
const char* const isDirectory = "Is a directory";
const char* const notDirectory = "Not a directory";

addons::Error said(const std::string& path, const char* reason) {
    return path + ": " + reason;
}

} // namespace

MemoryFileServices::Place MemoryFileServices::locate(const std::string& path) {
    Place place;
    const ParsedPath parsed = parsePath(path);
    if (parsed.error) {
        place.error = *parsed.error;
        return place;
    }
    std::string top = "/";
    if (parsed.path.kind == PathText::Kind::Drive)
        top = std::string(1, parsed.path.drive) + ":/";
    // No home directory here: "~" is a name like any other.
    if (parsed.path.kind == PathText::Kind::Home)
        place.names.emplace_back("~");
    // No links here, so ".." simply takes back the name before it.
    for (const std::string& name : parsed.path.components) {
        if (name == "..") {
            if (!place.names.empty())
                place.names.pop_back();
        } else if (name != ".") {
            place.names.push_back(name);
        }
    }
    place.keys.push_back(top);
    for (const std::string& name : place.names)
        place.keys.push_back(place.keys.back() + (place.keys.size() > 1 ? "/" : "") +
                             foldName(name));
    return place;
}

const MemoryFileServices::Entry* MemoryFileServices::find(const std::string& key) const {
    static const Entry top{{}, true, {}};
    if (key.back() == '/')
        return &top;
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

addons::Error MemoryFileServices::failure(const Place& place, Service service) const {
    if (place.error)
        return place.error;
    const auto it = failures_.find(place.keys.back());
    if (it == failures_.end() || (it->second.only != Service::Any && it->second.only != service))
        return std::nullopt;
    return it->second.reason;
}

std::string MemoryFileServices::spelling(const Place& place, std::size_t i) const {
    const std::string above = i == 1 ? place.keys[0] : find(place.keys[i - 1])->spelling + "/";
    return above + place.names[i - 1];
}

void MemoryFileServices::makeDirectories(const Place& place, std::size_t count) {
    for (std::size_t i = 1; i <= count; ++i) {
        if (entries_.count(place.keys[i]))
            continue;
        entries_[place.keys[i]] = {spelling(place, i), true, {}};
    }
}

addons::Error MemoryFileServices::checkDirectory(const std::string& path,
                                                 const Place& place) const {
    if (place.names.empty())
        return said(path, isDirectory);
    for (std::size_t i = 1; i + 1 < place.keys.size(); ++i) {
        const Entry* entry = find(place.keys[i]);
        if (!entry)
            return said(path, noSuchFile);
        if (!entry->directory)
            return said(path, notDirectory);
    }
    return std::nullopt;
}

void MemoryFileServices::addDirectory(const std::string& path) {
    const Place place = locate(path);
    if (!place.error)
        makeDirectories(place, place.names.size());
}

void MemoryFileServices::addFile(const std::string& path, std::string content) {
    const Place place = locate(path);
    if (place.error || place.names.empty())
        return;
    makeDirectories(place, place.names.size() - 1);
    const std::string& key = place.keys.back();
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.directory = false;
        it->second.content = std::move(content);
        return;
    }
    entries_[key] = {spelling(place, place.names.size()), false, std::move(content)};
}

std::optional<std::string> MemoryFileServices::content(const std::string& path) const {
    const Place place = locate(path);
    if (place.error)
        return std::nullopt;
    const Entry* entry = find(place.keys.back());
    if (!entry || entry->directory)
        return std::nullopt;
    return entry->content;
}

std::vector<std::string> MemoryFileServices::files() const {
    std::vector<std::string> out;
    for (const auto& [key, entry] : entries_)
        if (!entry.directory)
            out.push_back(entry.spelling);
    return out;
}

void MemoryFileServices::failOn(const std::string& path, std::string reason, Service only) {
    const Place place = locate(path);
    if (!place.error)
        failures_[place.keys.back()] = {std::move(reason), only};
}

addons::Error MemoryFileServices::copyFile(const std::string& source, const std::string& target) {
    calls_.push_back("copy " + source + " " + target);
    const Place from = locate(source);
    const Place to = locate(target);
    if (addons::Error failed = failure(from, Service::Copy))
        return failed;
    if (addons::Error failed = failure(to, Service::Copy))
        return failed;
    const Entry* original = find(from.keys.back());
    if (!original)
        return said(source, noSuchFile);
    if (original->directory)
        return said(source, isDirectory);
    if (addons::Error refused = checkDirectory(target, to))
        return refused;
    if (const Entry* existing = find(to.keys.back()); existing && existing->directory)
        return said(target, isDirectory);
    addFile(target, original->content);
    return std::nullopt;
}

addons::Existence MemoryFileServices::fileExists(const std::string& path) {
    calls_.push_back("exists " + path);
    const Place place = locate(path);
    if (addons::Error failed = failure(place, Service::Exists))
        return {false, failed};
    const Entry* entry = find(place.keys.back());
    return {entry && !entry->directory, std::nullopt};
}

addons::Error MemoryFileServices::deleteFile(const std::string& path) {
    calls_.push_back("delete " + path);
    const Place place = locate(path);
    if (addons::Error failed = failure(place, Service::Delete))
        return failed;
    const Entry* entry = find(place.keys.back());
    if (!entry)
        return said(path, noSuchFile);
    if (entry->directory)
        return said(path, isDirectory);
    entries_.erase(place.keys.back());
    return std::nullopt;
}

} // namespace quelvara::testing
