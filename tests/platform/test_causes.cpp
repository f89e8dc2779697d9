// The kind of trouble the real file services name when they fail, and the directory they name
// with it: the player's message groups failures by these, never by the system's words.

#include "addons/operations.h"
#include "platform/systemfiles.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quelvara;
using addons::Cause;
namespace fs = std::filesystem;

namespace {

// A pack directory with one folder and the four bomb sounds in it, and a game directory, in a fresh
// temporary directory that is removed afterwards; a mount made over the game directory goes with
// it.
class Area {
public:
    Area() {
        std::string name = (fs::temp_directory_path() / "quelvara-causes-XXXXXX").string();
        REQUIRE(mkdtemp(name.data()) != nullptr);
        root_ = name;
        fs::create_directories(root_ / "pack" / "shipaddon");
        fs::create_directories(root_ / "game");
        for (const char* name : {"bomb1.wa2", "bomb2.wa2", "bomb3.wa2", "bomb4.wa2"})
            std::ofstream(root_ / "pack" / "shipaddon" / name) << name;
    }
    ~Area() {
        setGameFlags(0);
        if (mounted_)
            umount2(at("game").c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::permissions(root_ / "game", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    std::string at(const std::string& relative) const { return (root_ / relative).string(); }

    // Mounts over the game directory; false where this process may not mount.
    bool mountGame(const char* type, unsigned long flags, const char* options) {
        const std::string game = at("game");
        if (mount(type, game.c_str(), type, flags, options) != 0)
            return false;
        mounted_ = true;
        return true;
    }
    bool readOnlyGame() {
        const std::string game = at("game");
        if (mount(game.c_str(), game.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        mounted_ = true;
        return mount(nullptr, game.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
               0;
    }

    // The game directory takes new entries and lets none go (chattr +a); false where the file
    // system has no such flag or this process may not set it.
    bool appendOnlyGame() { return setGameFlags(FS_APPEND_FL); }

private:
    bool setGameFlags(int wanted) {
        const int fd = open(at("game").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        bool set = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (set && (flags & FS_APPEND_FL) != wanted) {
            flags = (flags & ~FS_APPEND_FL) | wanted;
            set = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            close(fd);
        return set;
    }

    fs::path root_;
    bool mounted_ = false;
};

using Temporary = platform::SystemFileServices::Temporary;

platform::SystemFileServices services(const Area& area, Temporary temporary = Temporary::Unnamed) {
    return platform::SystemFileServices(platform::MappingContext{area.at("pack"), {}}, temporary);
}

void expect(const addons::Error& error, Cause cause, const std::string& about, bool inSource) {
    REQUIRE(error.has_value());
    CAPTURE(error->reason);
    CHECK(error->cause == cause);
    CHECK(error->about == about);
    CHECK(error->inSource == inSource);
}

} // namespace

TEST_CASE("a copy names the missing directory or file, and on which side") {
    Area area;
    auto files = services(area);
    const std::string pack = area.at("pack");

    SUBCASE("the game directory, typed relative to the pack directory, does not exist") {
        expect(files.copyFile(pack + "\\shipaddon\\bomb1.wa2", "Your Subspace Path . .\\bomb1.wa2"),
               Cause::MissingDirectory, pack + "/Your Subspace Path . .", false);
    }
    SUBCASE("a directory above the game directory does not exist: the first missing one") {
        expect(files.copyFile(pack + "\\shipaddon\\bomb1.wa2",
                              area.at("gone") + "\\SubSpace\\bomb1.wa2"),
               Cause::MissingDirectory, area.at("gone"), false);
    }
    SUBCASE("a pack folder does not exist") {
        expect(files.copyFile(pack + "\\banner\\quel_q.bmp", area.at("game") + "\\quel_q.bmp"),
               Cause::MissingDirectory, pack + "/banner", true);
    }
    SUBCASE("a pack file does not exist in its folder") {
        expect(files.copyFile(pack + "\\shipaddon\\gun1.wa2", area.at("game") + "\\gun1.wa2"),
               Cause::MissingFile, pack + "/shipaddon", true);
    }
}

TEST_CASE("a read-only game file is named as such on copy and on delete") {
    Area area;
    auto files = services(area);
    const std::string target = area.at("game") + "/Bomb1.wa2";
    std::ofstream(target) << "old";
    REQUIRE(chmod(target.c_str(), 0444) == 0);

    expect(
        files.copyFile(area.at("pack") + "\\shipaddon\\bomb1.wa2", area.at("game") + "\\bomb1.wa2"),
        Cause::ReadOnlyFile, area.at("game"), false);
    expect(files.deleteFile(area.at("game") + "\\bomb1.wa2"), Cause::ReadOnlyFile, area.at("game"),
           false);
}

TEST_CASE("a game directory nothing may be written in") {
    Area area;
    auto files = services(area);
    std::ofstream(area.at("game") + "/bomb1.wa2") << "old";
    if (geteuid() == 0) {
        // The administrator writes into any directory: only a read-only mount refuses.
        if (!area.readOnlyGame()) {
            MESSAGE("skipped: a read-only mount is refused here: "
                    << std::string(std::strerror(errno)));
            return;
        }
    } else {
        REQUIRE(chmod(area.at("game").c_str(), 0555) == 0);
    }
    expect(
        files.copyFile(area.at("pack") + "\\shipaddon\\bomb1.wa2", area.at("game") + "\\bomb2.wa2"),
        Cause::ReadOnlyDirectory, area.at("game"), false);
    expect(files.deleteFile(area.at("game") + "\\bomb1.wa2"), Cause::ReadOnlyDirectory,
           area.at("game"), false);
}

TEST_CASE("a full disk") {
    Area area;
    if (!area.mountGame("tmpfs", MS_NOSUID | MS_NODEV, "size=16k,mode=0755")) {
        MESSAGE("skipped: only the administrator may mount a small tmpfs");
        return;
    }
    { std::ofstream(area.at("pack") + "/shipaddon/big.wa2") << std::string(64 * 1024, 'b'); }
    auto files = services(area);
    expect(files.copyFile(area.at("pack") + "\\shipaddon\\big.wa2", area.at("game") + "\\big.wa2"),
           Cause::NoSpace, area.at("game"), false);
}

TEST_CASE("install carries the service's cause into each failure") {
    Area area;
    auto files = services(area);
    const addons::Locations where{[] { return std::string("Your Subspace Path . ."); },
                                  [&area] { return area.at("pack"); }};
    const addons::Failures failures = addons::install(
        addons::group(addons::GroupId::ThemedSounds),
        [](std::size_t index) {
            return index == 0 ? addons::Tick::Ticked : addons::Tick::Unticked;
        },
        where, files);
    REQUIRE(failures.size() == 4);
    for (const addons::Failure& f : failures) {
        CHECK(f.cause == Cause::MissingDirectory);
        CHECK(f.about == area.at("pack") + "/Your Subspace Path . .");
        CHECK_FALSE(f.inSource);
    }
}

// An append-only game directory lets no entry go once made: a copy that would have to remove
// one (a temporary name, the old file) is refused before anything is made there.
TEST_CASE("an append-only game directory") {
    struct Case {
        const char* name;
        Temporary temporary;
        const char* target;
        bool works;
    };
    const Case cases[] = {
        {"a replace", Temporary::Unnamed, "bomb1.wa2", false},
        {"a replace through a named temporary", Temporary::Named, "bomb1.wa2", false},
        {"a new file, made whole before it has a name", Temporary::Unnamed, "bomb2.wa2", true},
        {"a new file through a named temporary", Temporary::Named, "bomb2.wa2", false},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            Area area;
            std::ofstream(area.at("game") + "/bomb1.wa2") << "old";
            if (!area.appendOnlyGame()) {
                MESSAGE("skipped: no append-only directories here: "
                        << std::string(std::strerror(errno)));
                return;
            }
            auto files = services(area, c.temporary);
            const addons::Error error = files.copyFile(area.at("pack") + "\\shipaddon\\bomb1.wa2",
                                                       area.at("game") + "\\" + c.target);
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(area.at("game")))
                names.push_back(entry.path().filename().string());
            std::sort(names.begin(), names.end());
            if (c.works) {
                CHECK_FALSE(error.has_value());
                CHECK(names == std::vector<std::string>{"bomb1.wa2", "bomb2.wa2"});
            } else {
                expect(error, Cause::ReadOnlyDirectory, area.at("game"), false);
                CHECK(names == std::vector<std::string>{"bomb1.wa2"});
            }
        }
}

// The reasons a player meets most have a kind of their own, with advice: a folder where a file
// belongs, a file the system or another program holds, a name longer than the system takes.
TEST_CASE("a folder at a file's name, a file held, a name too long: each its own kind") {
    Area area;
    auto files = services(area);
    const std::string pack = area.at("pack");
    const std::string game = area.at("game");

    SUBCASE("a folder at a game file's name, on copy and on delete") {
        fs::create_directories(game + "/bomb1.wa2");
        expect(files.copyFile(pack + "\\shipaddon\\bomb1.wa2", game + "\\bomb1.wa2"),
               Cause::FolderInTheWay, game, false);
        expect(files.deleteFile(game + "\\bomb1.wa2"), Cause::FolderInTheWay, game, false);
    }
    SUBCASE("a folder at a pack file's name") {
        fs::create_directories(pack + "/shipaddon/gun1.wa2");
        expect(files.copyFile(pack + "\\shipaddon\\gun1.wa2", game + "\\gun1.wa2"),
               Cause::FolderInTheWay, pack + "/shipaddon", true);
    }
    SUBCASE("a game file the system holds: a mount stands on it") {
        const std::string held = game + "/bomb1.wa2";
        std::ofstream(held) << "old";
        if (mount(held.c_str(), held.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            MESSAGE("skipped: only the administrator may mount: " << std::strerror(errno));
            return;
        }
        // Gone however the checks end, before the area is.
        const std::unique_ptr<const std::string, void (*)(const std::string*)> unmounted(
            &held, [](const std::string* at) { umount2(at->c_str(), MNT_DETACH); });
        expect(files.copyFile(pack + "\\shipaddon\\bomb1.wa2", game + "\\bomb1.wa2"), Cause::InUse,
               game, false);
        expect(files.deleteFile(game + "\\bomb1.wa2"), Cause::InUse, game, false);
    }
    SUBCASE("a name in the game directory longer than the system takes") {
        const std::string deep = game + "/" + std::string(300, 'x');
        expect(files.copyFile(pack + "\\shipaddon\\bomb1.wa2", deep + "\\bomb1.wa2"),
               Cause::NameTooLong, deep, false);
        expect(files.fileExists(deep + "\\bomb1.wa2").error, Cause::NameTooLong, deep, false);
    }
}

// Where the service knows no kind of its own, it tells the system's number for the reason, by
// which failures are grouped, and the system's words for it alone.
TEST_CASE("a reason of no kind of its own comes with the system's number and words") {
    Area area;
    auto files = services(area);
    const std::string loop = area.at("loop");
    REQUIRE(symlink(loop.c_str(), loop.c_str()) == 0);
    const addons::Error error =
        files.copyFile(area.at("pack") + "\\shipaddon\\bomb1.wa2", loop + "\\bomb1.wa2");
    expect(error, Cause::Other, loop, false);
    CHECK(error->code == ELOOP);
    CHECK(error->systemWords == std::strerror(ELOOP));
    const addons::Error again =
        files.copyFile(area.at("pack") + "\\shipaddon\\bomb2.wa2", loop + "\\bomb2.wa2");
    REQUIRE(again.has_value());
    CHECK(again->code == error->code);
    CHECK(again->about == error->about);
}
