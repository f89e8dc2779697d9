// The drive list: which mounts a player would pick, the home directory, the Wine prefix's
// letters, and which drive a directory lies on.

#include "platform/posixdrives.h"

#include "fixture.h"
#include "support/listed.h"

#include <doctest/doctest.h>

#include <filesystem>

using namespace quelvara::platform;

namespace {

// Puts each drive on a line of its own as "label = root", in list order, so one text comparison
// checks order, labels and roots at once and also fails on a drive too many.
std::string shown(const std::vector<Drive>& drives) {
    std::vector<std::string> out;
    out.reserve(drives.size());
    for (const Drive& d : drives)
        out.push_back(d.label + " = " += d.root);
    return quelvara::testing::listed(out, "\n");
}

} // namespace

TEST_CASE("the drives a player would pick, and no others") {
    Tree prefix;
    prefix.directory("dosdevices");
    prefix.directory("drive_c");
    prefix.file("notes");
    // A relative link target counts from dosdevices, so "../drive_c" leads to the prefix's own
    // drive_c.
    prefix.link("dosdevices/c:", "../drive_c");
    prefix.link("dosdevices/z:", "/");
    prefix.link("dosdevices/d:", "../missing"); // a CD drive not in the tray
    prefix.link("dosdevices/e:", "../notes");   // not a directory
    prefix.link("dosdevices/c::", "/dev/null"); // the raw device of c:, no drive
    // Each row reads device, mount point, type, options. The doubled backslashes leave octal
    // escapes in the text: \040 is a blank, \134 a backslash, \011 a tab. Type alone does not
    // decide: /boot/efi and the USB stick are both vfat, yet only the stick is expected, and of
    // the three fuse mounts only sshfs is. The stick and "/" appear twice but are expected once,
    // and "broken line" and the empty row must be passed over without ending the reading.
    const std::string table = "/dev/vda1 / ext4 rw,relatime 0 0\n"
                              "proc /proc proc rw 0 0\n"
                              "sysfs /sys sysfs rw 0 0\n"
                              "tmpfs /run tmpfs rw 0 0\n"
                              "tmpfs /dev/shm tmpfs rw 0 0\n"
                              "devpts /dev/pts devpts rw 0 0\n"
                              "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                              "/dev/vda2 /boot/efi vfat rw 0 0\n"
                              "/dev/loop0 /snap/core/1 squashfs ro 0 0\n"
                              "/dev/sdb1 /media/p/USB\\040Stick vfat rw 0 0\n"
                              "/dev/sdb1 /media/p/USB\\040Stick vfat rw 0 0\n"
                              "/dev/sdc1 /mnt/games/ ntfs3 rw 0 0\n"
                              "server:/export /net/share nfs4 rw 0 0\n"
                              "overlay /var/lib/docker/overlay2/x/merged overlay rw 0 0\n"
                              "tmpfs /tmp tmpfs rw 0 0\n"
                              "tmpfs /home/p/scratch tmpfs rw 0 0\n"
                              "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
                              "p@host: /home/p/remote fuse.sshfs rw 0 0\n"
                              "portal /home/p/.cache/doc fuse.portal rw 0 0\n"
                              "/dev/sdd1 /mnt/odd\\134name\\011tab ext4 rw 0 0\n"
                              "broken line\n"
                              "\n"
                              "/dev/vda1 / ext4 rw 0 0\n";
    // The home directory is given with a closing separator and expected without one, as is
    // /mnt/games/ from the table.
    const std::vector<Drive> drives = listDrives({table, "/home/p/", prefix.root()});
    // The root of c: is expected with its links followed, so the tree's path must be canonical
    // too, or the test would fail where the temporary directory itself lies behind a link.
    const std::string driveC = std::filesystem::canonical(prefix.at("drive_c")).string();
    // Mounts come first in table order, then home, then the letters. The brackets hold the last
    // name of the directory a letter leads to, or "/" for the top.
    CHECK(shown(drives) == "/ = /\n"
                           "/media/p/USB Stick = /media/p/USB Stick\n"
                           "/mnt/games = /mnt/games\n"
                           "/net/share = /net/share\n"
                           "/home/p/remote = /home/p/remote\n"
                           "/mnt/odd\\name\ttab = /mnt/odd\\name\ttab\n"
                           "~ (home) = /home/p\n"
                           "c: [drive_c] = " +
                               driveC +
                               "\n"
                               "z: [/] = /");
}

// Table, home and prefix are all empty: "/" is listed though no row names it, and neither a home
// entry nor a letter appears.
TEST_CASE("with nothing known, the top alone") {
    CHECK(shown(listDrives({"", "", ""})) == "/ = /");
}

TEST_CASE("the drive a directory lies on") {
    struct Case {
        const char* name;
        std::string directory;
        int drive; // -1: none
    };
    // The numbers are positions in the list below. "/home/pq" begins with the text "/home/p", but
    // no separator follows there, so it falls back to "/" at 0. "/home/p/.wine/drive_c/Games" lies
    // under roots 0, 1 and 2, and the longest, 2, wins.
    const Case cases[] = {
        {"top", "/", 0},
        {"in home", "/home/p/games", 1},
        {"home itself, closing separator", "/home/p/", 1},
        {"name that only starts like home", "/home/pq", 0},
        {"deepest root wins", "/home/p/.wine/drive_c/Games", 2},
        {"a mount", "/media/x/SubSpace", 3},
        {"relative", "games", -1},
    };
    // The last root keeps its closing separator on purpose: "/media/x/SubSpace" must match it all
    // the same.
    const std::vector<Drive> drives{{"/", "/"},
                                    {"~ (home)", "/home/p"},
                                    {"c: [drive_c]", "/home/p/.wine/drive_c"},
                                    {"/media/x", "/media/x/"}};
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const std::optional<std::size_t> found = driveOf(drives, c.directory);
            // The cast to int comes before the choice, because mixing an unsigned position with -1
            // would turn -1 into a huge number.
            CHECK((found ? static_cast<int>(*found) : -1) == c.drive);
        }
}
