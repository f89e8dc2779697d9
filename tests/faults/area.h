#pragma once
// The real directories one fault case works in, and what they hold: a pack of every catalogue
// file, a game directory, and a snapshot of the whole area to tell afterwards what changed.

#include "addons/catalogue.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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

// The entry as it was seen: kind, permission bits, content (a link's target) and extended
// attributes, the ACL among them.
struct Entry {
    char kind = '?'; // f file, d directory, l link, o anything else
    unsigned mode = 0;
    std::string data;
    std::string attributes; // "name=value" lines in name order
    bool operator==(const Entry&) const = default;
};

// The extended attributes of an entry, links not followed; none where the file system has none.
inline std::string attributesOf(const std::string& path) {
    std::vector<char> list(64 * 1024);
    const ssize_t size = llistxattr(path.c_str(), list.data(), list.size());
    std::vector<std::string> lines;
    for (ssize_t at = 0; at < size;) {
        const std::string name(list.data() + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        std::string value(64 * 1024, '\0');
        const ssize_t got = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        lines.push_back(name);
        lines.back() += '=';
        lines.back() += value;
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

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
        if (!S_ISLNK(s.st_mode))
            entry.attributes = attributesOf(full);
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
        bool before = true;     // it existed before the operation
        bool anyMode = false;   // a new file: its mode and attributes are the system's business
        bool rewritten = false; // new content on purpose
        bool free = false;      // whatever becomes of it is the case's own business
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

    // New content at `path`. A file that was there keeps its mode and attributes; anything
    // else gives way to a new file.
    void written(const std::string& path, const std::string& content) {
        Item& item = items[path];
        item.before = item.before && item.entry.kind != '?';
        item.rewritten = true;
        if (item.entry.kind == 'f') {
            item.entry.data = content;
            return;
        }
        item.entry = {'f', 0, content, {}};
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
        if (item.free)
            continue;
        Entry want = item.entry;
        if (found != after.end() && item.anyMode) {
            want.mode = found->second.mode;
            want.attributes = found->second.attributes;
        }
        if (found != after.end() && found->second == want)
            continue;
        if (item.before && item.entry.kind != '?' && !item.rewritten) {
            ++damage.lost;
            damage.lines.push_back((found == after.end() ? "lost: " : "changed: ") + path);
        } else if (found == after.end()) {
            damage.lines.push_back("not written: " + path);
        } else {
            damage.lines.push_back((found->second.data != want.data ? "wrong content: "
                                                                    : "mode or attributes not "
                                                                      "kept: ") +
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

// The first entry of the directory, in the directory's own order, whose name matches `name`
// regardless of ASCII letter case: the one a Windows program under Wine opens by that name.
inline std::string firstVariant(const std::string& directory, const std::string& name) {
    DIR* dir = opendir(directory.c_str());
    std::string out;
    while (dir && out.empty())
        if (const dirent* e = readdir(dir)) {
            const std::string entry = e->d_name;
            if (entry.size() == name.size() &&
                std::equal(entry.begin(), entry.end(), name.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(b));
                }))
                out = entry;
        } else {
            break;
        }
    if (dir)
        closedir(dir);
    return out;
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
    std::optional<std::string> tmpfs(const std::string& at, std::size_t bytes,
                                     std::size_t inodes = 0) {
        std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (inodes)
            options += ",nr_inodes=" + std::to_string(inodes);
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

// Inode flags (immutable, append-only) set on entries for one case and taken away again however
// it ends, so that the area can be removed.
class Flags {
public:
    Flags() = default;
    Flags(const Flags&) = delete;
    Flags& operator=(const Flags&) = delete;
    ~Flags() {
        for (const auto& [path, flag] : set_)
            change(path, flag, false);
    }
    // Why the flag cannot be set on the path, or nothing.
    std::optional<std::string> add(const std::string& path, int flag) {
        if (!change(path, flag, true))
            return "inode flags on " + path + ": " + std::strerror(errno);
        set_.emplace_back(path, flag);
        return std::nullopt;
    }

private:
    static bool change(const std::string& path, int flag, bool on) {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | flag : flags & ~flag;
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return ok;
    }
    std::vector<std::pair<std::string, int>> set_;
};

// Runs a program, its output collected where asked for and otherwise dropped (a mount helper
// that stays behind as a daemon must not hold the pipe open); its exit status, -1 when it could
// not be started.
inline int run(const std::vector<std::string>& words, std::string* output = nullptr) {
    int channel[2] = {-1, -1};
    if (output && pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(output ? channel[1] : null, 1);
        dup2(null, 2);
        if (output)
            close(channel[0]);
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (output) {
        close(channel[1]);
        output->clear();
        char buffer[4096];
        for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
            output->append(buffer, static_cast<std::size_t>(n));
        close(channel[0]);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Whether a program of that name is on the PATH.
inline bool installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// A volume of another file system, as a player's other disks and sticks hold them, made in an
// image file and mounted through FUSE for one case, and taken away again however it ends.
class Volume {
public:
    enum class Kind { Fat, ExFat, Ntfs, NtfsMatchingCase };

    static const char* name(Kind kind) {
        switch (kind) {
        case Kind::Fat:
            return "FAT";
        case Kind::ExFat:
            return "exFAT";
        case Kind::Ntfs:
            return "NTFS";
        case Kind::NtfsMatchingCase:
            return "NTFS matching case";
        }
        return "?";
    }

    Volume() = default;
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;
    ~Volume() {
        if (!at_.empty())
            run({"umount", at_});
        if (!loop_.empty())
            run({"losetup", "-d", loop_});
    }

    // Mounts a new, empty volume at the directory; why it cannot be had here when not.
    std::optional<std::string> make(Kind kind, const std::string& image, const std::string& at) {
        if (geteuid() != 0)
            return std::string("only the administrator may mount a volume from an image");
        if (access("/dev/fuse", R_OK | W_OK) != 0)
            return std::string("no FUSE here (/dev/fuse)");
        struct Tools {
            const char* make;
            const char* mount;
        };
        const Tools tools = kind == Kind::Fat     ? Tools{"mkfs.vfat", "fusefat"}
                            : kind == Kind::ExFat ? Tools{"mkfs.exfat", "mount.exfat-fuse"}
                            : kind == Kind::Ntfs  ? Tools{"mkfs.ntfs", "ntfs-3g"}
                                                  : Tools{"mkfs.ntfs", "lowntfs-3g"};
        for (const char* tool : {tools.make, tools.mount})
            if (!installed(tool))
                return std::string(tool) + " is not installed (scripts/setup.sh installs it)";
        if (truncate(image.c_str(), 0) != 0 && errno != ENOENT)
            return std::string("no image file: ") + std::strerror(errno);
        std::ofstream(image, std::ios::binary).close();
        if (truncate(image.c_str(), 32 << 20) != 0)
            return std::string("no image file: ") + std::strerror(errno);
        const std::vector<std::string> format =
            kind == Kind::Fat     ? std::vector<std::string>{tools.make, image}
            : kind == Kind::ExFat ? std::vector<std::string>{tools.make, image}
                                  : std::vector<std::string>{tools.make, "-q", "-F", "-f", image};
        if (run(format) != 0)
            return std::string(tools.make) + " failed";
        std::string device = image;
        if (kind == Kind::ExFat) {
            // Its FUSE driver wants a block device.
            if (run({"losetup", "-f", "--show", image}, &device) != 0)
                return std::string("losetup found no loop device");
            device.erase(device.find_last_not_of('\n') + 1);
            loop_ = device;
        }
        std::vector<std::string> mount{tools.mount};
        if (kind == Kind::Fat)
            mount.insert(mount.end(), {"-o", "rw+"});
        if (kind == Kind::NtfsMatchingCase)
            mount.insert(mount.end(), {"-o", "ignore_case"});
        mount.insert(mount.end(), {device, at});
        if (run(mount) != 0)
            return std::string(tools.mount) + " failed";
        at_ = at;
        return std::nullopt;
    }

private:
    std::string at_;
    std::string loop_;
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
