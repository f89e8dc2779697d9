#pragma once
// The real directories one fault case works in, and what they hold: a pack of every catalogue
// file, a game directory, and a snapshot of the whole area to tell afterwards what changed.

#include "addons/catalogue.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace faults {

// What a pack file holds: its own catalogue text, so that a file copied under the wrong name
// shows, stretched to `size` bytes where a case needs big files.
inline std::string packContent(std::string_view source, std::size_t size = 0) {
    std::string content = "pack" + std::string(source) + "\n";
    while (content.size() < size)
        content += content;
    if (size)
        content.resize(size);
    return content;
}

// The catalogue text of a file with "/" for "\", without the leading separator.
inline std::string relative(std::string_view literal) {
    std::string out(literal.substr(1));
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

// The entry as it was seen: kind, permission bits and content (a link's target).
struct Entry {
    char kind = '?'; // f file, d directory, l link, o anything else
    unsigned mode = 0;
    std::string data;
    bool operator==(const Entry&) const = default;
};

// Every entry under a directory, by path relative to it, links not followed.
using Snapshot = std::map<std::string, Entry>;

inline void scan(const std::string& root, const std::string& under, Snapshot& out) {
    DIR* dir = opendir((root + "/" + under).c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    closedir(dir);
    for (const std::string& name : names) {
        const std::string rel = under.empty() ? name : under + '/' += name;
        const std::string full = root + '/' += rel;
        struct stat s {};
        if (lstat(full.c_str(), &s) != 0)
            continue;
        Entry entry;
        entry.mode = s.st_mode & 07777;
        if (S_ISREG(s.st_mode)) {
            entry.kind = 'f';
            std::ifstream in(full, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            entry.data = bytes.str();
        } else if (S_ISDIR(s.st_mode)) {
            entry.kind = 'd';
        } else if (S_ISLNK(s.st_mode)) {
            entry.kind = 'l';
            entry.mode = 0;
            char target[4096];
            const ssize_t n = readlink(full.c_str(), target, sizeof target);
            entry.data.assign(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        } else {
            entry.kind = 'o';
        }
        out[rel] = entry;
        if (entry.kind == 'd')
            scan(root, rel, out);
    }
}

inline Snapshot snapshot(const std::string& root) {
    Snapshot out;
    scan(root, {}, out);
    return out;
}

// What the area should hold after an operation, and which of those entries were there before.
struct Expected {
    struct Item {
        Entry entry;
        bool before = true;   // it existed before the operation
        bool anyMode = false; // a newly written file: its mode is the system's business
    };
    std::map<std::string, Item> items;

    explicit Expected(const Snapshot& before) {
        for (const auto& [path, entry] : before)
            items[path] = {entry, true, false};
    }

    // The directory moved away during the operation, with everything in it.
    void move(const std::string& from, const std::string& to) {
        std::map<std::string, Item> moved;
        for (auto& [path, item] : items) {
            if (path == from)
                moved[to] = item;
            else if (path.rfind(from + "/", 0) == 0)
                moved[to + path.substr(from.size())] = item;
            else
                moved[path] = item;
        }
        items = std::move(moved);
    }

    // The entry of `directory` that a game name lands on: one already there under any letter
    // case (the fixtures hold at most one, and only ASCII names), else the name as written.
    std::string landing(const std::string& directory, const std::string& name) const {
        const std::string prefix = directory.empty() ? std::string() : directory + "/";
        const auto sameLetters = [](std::string_view a, std::string_view b) {
            for (std::size_t i = 0; i < a.size(); ++i)
                if (std::tolower(static_cast<unsigned char>(a[i])) !=
                    std::tolower(static_cast<unsigned char>(b[i])))
                    return false;
            return true;
        };
        for (const auto& [path, item] : items)
            if (path.size() == prefix.size() + name.size() && path.rfind(prefix, 0) == 0 &&
                sameLetters(std::string_view(path).substr(prefix.size()), name))
                return path;
        return prefix + name;
    }

    void written(const std::string& path, const std::string& content) {
        Item& item = items[path];
        item.before = item.before && item.entry.kind != '?';
        item.entry = {'f', 0, content};
        item.anyMode = true;
    }
    void removed(const std::string& path) { items.erase(path); }
};

// What differs between what is on disk and what should be, each difference one line.
struct Damage {
    std::vector<std::string> lines;
    int lost = 0;  // entries that were there before and are changed or gone
    int stray = 0; // entries nobody asked for: a temporary file, a file in the wrong place
};

inline Damage compare(const Expected& expected, const Snapshot& after) {
    Damage damage;
    for (const auto& [path, item] : expected.items) {
        const auto found = after.find(path);
        Entry want = item.entry;
        if (found != after.end() && item.anyMode)
            want.mode = found->second.mode;
        if (found != after.end() && found->second == want)
            continue;
        if (item.before && item.entry.kind != '?' && !item.anyMode) {
            ++damage.lost;
            damage.lines.push_back((found == after.end() ? "lost: " : "changed: ") + path);
        } else {
            damage.lines.push_back((found == after.end() ? "not written: " : "wrong content: ") +
                                   path);
        }
    }
    for (const auto& [path, entry] : after)
        if (!expected.items.count(path)) {
            ++damage.stray;
            damage.lines.push_back("unexpected: " + path);
        }
    return damage;
}

// A scratch area on the real disk; every path below is relative to its root.
class Area {
public:
    Area() {
        const char* top = std::getenv("TMPDIR");
        std::string pattern = std::string(top && *top ? top : "/tmp") + "/quelvara-faults-XXXXXX";
        if (mkdtemp(pattern.data()))
            root_ = pattern;
        REQUIRE(!root_.empty());
    }
    // By bytes, so that names that are not UTF-8 go too.
    ~Area() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(root_), ignored);
    }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    const std::string& root() const { return root_; }
    std::string at(const std::string& rel) const { return rel.empty() ? root_ : root_ + "/" + rel; }

    void file(const std::string& rel, const std::string& content, mode_t mode = 0644) const {
        std::ofstream(at(rel), std::ios::binary | std::ios::trunc) << content;
        chmod(at(rel).c_str(), mode);
    }
    void directory(const std::string& rel) const {
        std::filesystem::create_directories(std::filesystem::path(at(rel)));
    }
    void link(const std::string& rel, const std::string& target) const {
        CHECK(symlink(target.c_str(), at(rel).c_str()) == 0);
    }
    void remove(const std::string& rel) const {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(at(rel)), ignored);
    }

    // Every catalogue file under pack/, the few named in `big` stretched to `bigSize` bytes.
    void pack(const std::vector<std::string_view>& big = {}, std::size_t bigSize = 0) const {
        for (const auto& group : quelvara::addons::catalogue)
            for (const auto& option : group.options)
                for (const auto& mapping : option.files) {
                    const std::string rel = "pack/" + relative(mapping.source);
                    directory(std::filesystem::path(rel).parent_path().string());
                    bool stretched = false;
                    for (std::string_view b : big)
                        stretched = stretched || b == mapping.target;
                    file(rel, packContent(mapping.source, stretched ? bigSize : 0));
                }
    }

private:
    std::string root_;
};

// A file system mounted for one case and taken away again however the case ends.
class Mount {
public:
    Mount() = default;
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    ~Mount() {
        if (!at_.empty())
            umount2(at_.c_str(), MNT_DETACH);
    }

    // A small memory file system of `bytes` over the directory; an error text when refused.
    std::optional<std::string> tmpfs(const std::string& at, std::size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (mount("quelvara-faults", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
            0)
            return std::string("mount -t tmpfs: ") + std::strerror(errno);
        at_ = at;
        return std::nullopt;
    }

    // The directory, as it is, made read-only in place.
    std::optional<std::string> readOnly(const std::string& at) {
        if (mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("mount --bind: ") + std::strerror(errno);
        at_ = at;
        if (mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return std::string("mount -o remount,ro,bind: ") + std::strerror(errno);
        return std::nullopt;
    }

private:
    std::string at_;
};

// Fills the file system that holds `directory` up to the last `spare` bytes.
inline void fill(const std::string& directory, std::size_t spare) {
    const std::string reserve = directory + "/reserve";
    if (spare)
        std::ofstream(reserve, std::ios::binary) << std::string(spare, 'r');
    const int fd = open((directory + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    CHECK(fd >= 0);
    if (fd < 0)
        return;
    const std::string block(4096, 'f');
    for (;;) {
        const ssize_t put = write(fd, block.data(), block.size());
        if (put <= 0)
            break;
    }
    CHECK(errno == ENOSPC);
    close(fd);
    unlink(reserve.c_str());
}

} // namespace faults
