#include "platform/posixdrives.h"

#include "platform/process.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelvara::platform {

namespace {

// File systems that hold a player's files. Everything else in the mount table (the kernel's own
// views such as proc, sysfs, cgroup, devpts; tmpfs, all of it; snap images in squashfs; container
// layers in overlay) is left out, as are the desktop's own helper mounts among the fuse ones.
constexpr std::array<std::string_view, 25> playerFileSystems{
    "ext2",  "ext3",    "ext4", "xfs", "btrfs",    "vfat",     "msdos",   "exfat",    "ntfs",
    "ntfs3", "fuseblk", "f2fs", "zfs", "jfs",      "reiserfs", "hfsplus", "bcachefs", "nfs",
    "nfs4",  "cifs",    "smb3", "9p",  "virtiofs", "iso9660",  "udf"};
constexpr std::array<std::string_view, 4> helperFuse{"fuse.portal", "fuse.gvfsd-fuse", "fuse.lxcfs",
                                                     "fuse.snapfuse"};
// Places where the system and its programs mount their own things, whatever the type.
constexpr std::array<std::string_view, 7> systemPlaces{"/proc", "/sys",  "/dev", "/run",
                                                       "/snap", "/boot", "/tmp"};

// A mount point with a hidden name on the way ("/home/p/.cache/x") is some program's own.
bool hiddenPlace(std::string_view path) {
    return path.find("/.") != std::string_view::npos;
}

bool within(std::string_view path, std::string_view root) {
    if (root == "/")
        return !path.empty() && path.front() == '/';
    return path.substr(0, root.size()) == root &&
           (path.size() == root.size() || path[root.size()] == '/');
}

bool playerFileSystem(std::string_view type) {
    if (std::find(playerFileSystems.begin(), playerFileSystems.end(), type) !=
        playerFileSystems.end())
        return true;
    return type.substr(0, 5) == "fuse." &&
           std::find(helperFuse.begin(), helperFuse.end(), type) == helperFuse.end();
}

// The mount table writes blanks, tabs, newlines and backslashes in names as "\ooo".
std::string unescape(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(),
                            [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) |
                                         (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::string withoutClosingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void addDrive(std::vector<Drive>& drives, Drive drive) {
    if (std::find_if(drives.begin(), drives.end(), [&](const Drive& d) {
            return d.root == drive.root && d.label == drive.label;
        }) == drives.end())
        drives.push_back(std::move(drive));
}

std::string realDirectory(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string out = real;
    std::free(real);
    struct stat status;
    if (stat(out.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return {};
    return out;
}

// The letters of the Wine prefix whose links lead to a directory, in letter order.
void addWineDrives(std::vector<Drive>& drives, const std::string& prefix) {
    const std::string devices = prefix + "/dosdevices";
    DIR* dir = opendir(devices.c_str());
    if (!dir)
        return;
    std::vector<std::string> letters;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() == 2 && name[1] == ':' && name[0] >= 'a' && name[0] <= 'z')
            letters.emplace_back(name);
    }
    closedir(dir);
    std::sort(letters.begin(), letters.end());
    const std::string realPrefix = realDirectory(prefix);
    for (const std::string& letter : letters) {
        const std::string root = realDirectory(devices + '/' += letter);
        if (root.empty())
            continue;
        // Where the letter leads, as briefly as it can be told: inside the prefix by the name
        // Wine gave it ("drive_c"), elsewhere by its full path (z: is the whole file system).
        std::string where = root;
        if (!realPrefix.empty() && realPrefix != "/" && within(root, realPrefix) &&
            root != realPrefix)
            where = root.substr(realPrefix.size() + 1);
        addDrive(drives, {letter + " [" += where += ']', root});
    }
}

// The table is read and split by hand: a stream of the standard library would set up its locale
// machinery at start-up for this one file, a third of a MiB of the program's memory.
std::string readAll(const char* path) {
    std::string text;
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return text;
    std::array<char, 4096> block{};
    for (;;) {
        const ssize_t got = read(file, block.data(), block.size());
        if (got > 0)
            text.append(block.data(), static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(file);
    return text;
}

// The next field of `line`, blanks and tabs around it skipped and taken off.
std::string_view nextField(std::string_view& line) {
    const std::size_t start = std::min(line.find_first_not_of(" \t"), line.size());
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

} // namespace

DriveSources currentDriveSources() {
    DriveSources sources;
    sources.mountTable = readAll("/proc/self/mounts");
    sources.home = homeDirectory();
    sources.winePrefix = winePrefix();
    return sources;
}

std::vector<Drive> listDrives(const DriveSources& sources) {
    // The top of the file system is always there, whatever the table calls it.
    std::vector<Drive> drives{{"/", "/"}};
    std::string_view table(sources.mountTable);
    while (!table.empty()) {
        const std::size_t end = std::min(table.find('\n'), table.size());
        std::string_view line = table.substr(0, end);
        table.remove_prefix(std::min(end + 1, table.size()));
        const std::string_view device = nextField(line);
        const std::string_view mountPoint = nextField(line);
        const std::string_view type = nextField(line);
        if (device.empty() || mountPoint.empty() || type.empty())
            continue;
        const std::string point = withoutClosingSeparator(unescape(mountPoint));
        if (point.empty() || point.front() != '/' || !playerFileSystem(type) || hiddenPlace(point))
            continue;
        if (std::any_of(systemPlaces.begin(), systemPlaces.end(),
                        [&](std::string_view place) { return within(point, place); }))
            continue;
        addDrive(drives, {point, point});
    }
    if (!sources.home.empty())
        addDrive(drives, {"~ (home)", withoutClosingSeparator(sources.home)});
    if (!sources.winePrefix.empty())
        addWineDrives(drives, sources.winePrefix);
    return drives;
}

std::vector<Drive> systemDrives() {
    return listDrives(currentDriveSources());
}

std::optional<std::size_t> driveOf(const std::vector<Drive>& drives, const std::string& directory) {
    const std::string path = withoutClosingSeparator(directory);
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const std::string root = withoutClosingSeparator(drives[i].root);
        if (root.empty() || !within(path, root))
            continue;
        if (!best || root.size() > withoutClosingSeparator(drives[*best].root).size())
            best = i;
    }
    return best;
}

} // namespace quelvara::platform
