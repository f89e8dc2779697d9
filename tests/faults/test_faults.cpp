// Install and uninstall over whole add-on groups, on real directories with the real file
// services, while something goes wrong. Each case checks three things: the operation goes on
// with every file the fault does not touch, it names exactly the files it could not handle with
// the system's reason, and every entry of the test area that it did not write on purpose is as
// it was (no game file changed or left half written, no temporary file behind).

#include "addons/catalogue.h"
#include "addons/operations.h"
#include "platform/posixpaths.h"
#include "platform/systemfiles.h"
#include "platform/temporarynames.h"
#include "platform/utf8.h"

#include "area.h"
#include "programs.h"
#include "tally.h"

#include "support/listed.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/fanotify.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace faults;
namespace addons = quelvara::addons;
namespace platform = quelvara::platform;

namespace {

using addons::Failure;
using addons::Failures;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// A table's text with the area filled in: {root} as the program under test is given it,
// {winroot} with backslashes, {base} the area's own name.
std::string place(const std::string& templ, const Area& area) {
    const std::string root = native(area.root());
    std::string winroot = root;
    for (char& c : winroot)
        if (c == '/')
            c = '\\';
    const std::string base = area.root().substr(area.root().rfind('/') + 1);
    return replaced(replaced(replaced(templ, "{root}", root), "{winroot}", winroot), "{base}",
                    base);
}

std::string listed(const std::vector<std::string>& items) {
    return quelvara::testing::listed(items, "\n");
}

// A failure as the table writes it: the step, its paths, the reason. The Windows program's
// reasons are the system's own words, which the table does not hold: that they are there is
// what counts.
std::string withReason(std::string step, const std::string& reason) {
    if (!windows())
        return step.append(": ").append(reason);
    return reason.empty() ? step.append(": no reason given") : step;
}

std::string line(const Failure& f) {
    switch (f.action) {
    case Failure::Action::Copy:
        return withReason("copy " + f.source + " -> " + f.path, f.reason);
    case Failure::Action::Check:
        return withReason("check " + f.path, f.reason);
    case Failure::Action::Delete:
        return withReason("delete " + f.path, f.reason);
    }
    return f.reason;
}

std::vector<std::string> lines(const Failures& failures) {
    std::vector<std::string> out;
    for (const Failure& f : failures)
        out.push_back(line(f));
    return out;
}

const addons::AddonGroup& groupAt(int index) {
    return addons::catalogue[static_cast<std::size_t>(index)];
}

addons::Selection everything() {
    return [](std::size_t) { return addons::Tick::Ticked; };
}

addons::Locations at(const std::string& game, const std::string& pack) {
    return {[game] { return game; }, [pack] { return pack; }};
}

// "\disp.bm2|reason" -> the target literal and its reason.
struct Expect {
    std::string literal;
    std::string reason;
};
std::vector<Expect> expects(const std::vector<std::string>& table) {
    std::vector<Expect> out;
    for (const std::string& row : table) {
        const auto bar = row.find('|');
        out.push_back({row.substr(0, bar), row.substr(bar + 1)});
    }
    return out;
}

std::string gameName(std::string_view literal) {
    return std::string(literal.substr(1));
}

// Forwards to the real services only what lands inside the test area; anything else is refused
// and remembered, so that a text the player types can never write elsewhere during a test.
class Fence final : public addons::FileServices {
public:
    Fence(addons::FileServices& real, platform::MappingContext context, const std::string& area)
        : real_(real), context_(std::move(context)), area_(canonical(area)) {}

    std::vector<std::string> outside;

    addons::Error copyFile(const std::string& source, const std::string& target) override {
        if (auto refused = check(target))
            return refused;
        return real_.copyFile(source, target);
    }
    addons::Existence fileExists(const std::string& path) override {
        return real_.fileExists(path);
    }
    addons::Error deleteFile(const std::string& path) override {
        if (auto refused = check(path))
            return refused;
        return real_.deleteFile(path);
    }
    void pressBegins() override { real_.pressBegins(); }
    void pressEnds() override { real_.pressEnds(); }

private:
    static std::string canonical(const std::string& path) {
        char* resolved = realpath(path.c_str(), nullptr);
        std::string out = resolved ? resolved : path;
        std::free(resolved);
        return out;
    }
    addons::Error check(const std::string& path) {
        using Outcome = platform::Resolution::Outcome;
        const auto where = platform::resolve(path, context_, finder_);
        if (where.outcome != Outcome::Found && where.outcome != Outcome::Absent)
            return std::nullopt; // nothing can be written there
        const std::string directory = canonical(where.directory);
        if (directory == area_ || directory.rfind(area_ + "/", 0) == 0)
            return std::nullopt;
        outside.push_back(where.native);
        return "outside the test area: " + where.native;
    }
    addons::FileServices& real_;
    platform::MappingContext context_;
    platform::NameFinder finder_;
    std::string area_;
};

// Runs an operation in a child process whose top of the file system is the test area, so that
// a text naming the top ("\disp.bm2") lands inside it. The failure lines, or why it could not.
struct Isolated {
    std::vector<std::string> lines;
    std::optional<std::string> refused;
};

Isolated inside(const std::string& root, const std::function<Failures()>& operation) {
    int channel[2];
    if (pipe(channel) != 0)
        return {{}, std::string("no pipe")};
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    const pid_t child = fork();
    if (child < 0)
        return {{}, std::string("no child process")};
    if (child == 0) {
        close(channel[0]);
        const auto say = [&](const std::string& s) {
            for (std::size_t done = 0; done < s.size();) {
                const ssize_t n = write(channel[1], s.data() + done, s.size() - done);
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
        };
        const auto refuse = [&](const std::string& why) {
            say("\x01" + why);
            _exit(3);
        };
        if (uid != 0) {
            // A player may still have a root of their own in a user namespace.
            if (unshare(CLONE_NEWUSER) != 0)
                refuse("no chroot as a player without user namespaces");
            const auto put = [&](const std::string& file, const std::string& content) {
                const int fd = open(file.c_str(), O_WRONLY);
                const bool ok = fd >= 0 && write(fd, content.data(), content.size()) ==
                                               static_cast<ssize_t>(content.size());
                if (fd >= 0)
                    close(fd);
                return ok;
            };
            if (!put("/proc/self/setgroups", "deny") ||
                !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                refuse("no user namespace mapping");
        }
        if (chroot(root.c_str()) != 0 || chdir("/") != 0)
            refuse("chroot refused");
        std::string out;
        for (const Failure& f : operation())
            out += line(f) + "\n";
        say(out);
        _exit(0);
    }
    close(channel[1]);
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got.empty() && got[0] == '\x01')
        return {{}, got.substr(1)};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {{}, std::string("the child process failed")};
    Isolated result;
    for (std::size_t start = 0, end; (end = got.find('\n', start)) != std::string::npos;
         start = end + 1)
        result.lines.push_back(got.substr(start, end - start));
    return result;
}

// The game directory made unwritable for the case's length: a read-only mount where this
// process may mount (the administrator writes into a mode-555 directory anyway), else the
// write permission taken away.
class Unwritable {
public:
    enum class Way { Mount, Mode, None };
    explicit Unwritable(const std::string& directory) : directory_(directory) {
        if (!mount_.readOnly(directory)) {
            way_ = Way::Mount;
        } else if (geteuid() != 0 && chmod(directory.c_str(), 0555) == 0) {
            way_ = Way::Mode;
        } else {
            why_ = "the game directory cannot be made read-only here: no read-only mount (as "
                   "the administrator a mode-555 directory is still written)";
        }
    }
    ~Unwritable() {
        if (way_ == Way::Mode)
            chmod(directory_.c_str(), 0755);
    }
    Way way() const { return way_; }
    std::string why() const { return why_; }
    // The system's word for the refusal.
    std::string reason() const {
        return way_ == Way::Mount ? "Read-only file system" : "Permission denied";
    }

private:
    std::string directory_;
    Mount mount_;
    Way way_ = Way::None;
    std::string why_;
};

// The files every install case starts from: a game directory with a few older add-on files
// (one of them under another letter case) and files of the game's own, and a file outside it.
void oldGame(const Area& area) {
    area.file("game/subspace.exe", "the game itself", 0755);
    area.file("game/disp.bm2", "old disp");
    area.file("game/flag.bm2", "old flag");
    area.file("game/Rocket.BM2", "old rocket");
    area.file("game/quel_q.bmp", "old banner");
    area.file("game/ships.bm2", "old ships");
    area.file("game/gun1.wa2", "old gun");
    area.directory("game/zones");
    area.file("game/zones/zone.cfg", "zone settings");
    area.directory("outside");
    area.file("outside/real.bm2", "not a game file");
}

void winePrefix(const Area& area) {
    area.directory("prefix/dosdevices");
    area.directory("prefix/drive_c/Games/SubSpace");
    area.link("prefix/dosdevices/c:", "../drive_c");
}

// ACL entry tags, and another user: the one a player's ACL gives a share of a game file, the
// owner of another user's files.
constexpr int aclUserObject = 0x01, aclUser = 0x02, aclGroupObject = 0x04, aclMask = 0x10,
              aclOther = 0x20;
constexpr std::uint32_t otherUser = 5555;

// Look-alikes of ASCII letters that the game's file systems keep apart from them: KELVIN SIGN
// for "k", LONG S for "s".
const std::string kelvinRocket = "roc\xe2\x84\xaa"
                                 "et.bm2";
const std::string longShips = "\xc5\xbfhips.bm2";

// Squad add-ons whose pack files are big in the full-disk cases; the others are small.
const std::vector<std::string_view> bigOnes = {"\\disp.bm2", "\\hlthbar.bm2", "\\prizes.bm2",
                                               "\\rocket.bm2"};
constexpr std::size_t bigSize = 64 * 1024;
constexpr std::size_t smallDisk = 256 * 1024;

// An access or default ACL in the form the system keeps it as an extended attribute: entries of
// tag, permissions and id, little-endian, after the version.
std::string acl(std::initializer_list<std::pair<int, unsigned>> entries) {
    std::string out;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    put(2, 4);
    for (const auto& [tag, permissions] : entries) {
        put(static_cast<std::uint32_t>(tag), 2);
        put(permissions & 7, 2);
        put(tag == aclUser ? otherUser : 0xffffffffu, 4);
    }
    return out;
}

// Why an attribute could not be set, or nothing.
std::optional<std::string> attribute(const std::string& path, const char* name,
                                     const std::string& value) {
    if (setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0)
        return std::nullopt;
    return std::string(name) + " on " + path + ": " + std::strerror(errno);
}

// Every whole-group case ends alike: the disk holds what was expected and nothing else, the
// failures are the ones wanted, and the game directory is made writable again.
void judge(const Expected& expected, const std::string& root, std::optional<Unwritable>& unwritable,
           const Failures& got, const std::vector<std::string>& wanted, Counted& counted) {
    const Damage damage = compare(expected, snapshot(root));
    unwritable.reset();
    tally().lost += damage.lost;
    tally().stray += damage.stray;

    FAULTS_CHECK(listed(damage.lines) == "");
    FAULTS_CHECK(listed(lines(got)) == listed(wanted));
    counted.passed();
}

// What a row's set-up works on: the test area as its table's runner has laid it out, and what
// the set-up holds for the case's length or changes in the run besides the area's files.
struct Stage {
    const Area& area;
    // The row's failures, for a set-up whose means on this machine make the system refuse other
    // steps (a mode-555 directory where no read-only mount can be had).
    std::vector<std::string> failures;
    Flags flags{};                          // inode flags, taken away again as the case ends
    std::optional<Unwritable> unwritable{}; // the game directory made read-only
    // Run after the press, once the runner has written what the area should hold: the set-up's
    // own checks of the disk, and the entries it leaves to the program.
    std::function<void(Expected&)> afterwards{};
    std::optional<std::string> skipped{}; // why the case cannot be set up here

    void skip(std::string why) { skipped = std::move(why); }
};
using Setup = std::function<void(Stage&)>;

// The game directory on a small disk of its own (a tmpfs; the administrator's alone), with the
// squad's big pack files (bigOnes) beside.
struct SmallDisk {
    std::size_t inodes = 0; // how many entries it holds; 0 as many as its size allows
};

// The program and its pack in a folder of this name, and beside it a decoy: the same pack files
// with other content, in the folder that a text of the name could be taken for.
struct PackFolder {
    std::string folder;
    std::string decoy;
};

// The pack directory's text as the program under test makes it of its own folder: the Linux
// program carries what a path text cannot (platform/utf8.h), the Windows one has the system's
// spelling.
std::string packDirectoryText(const std::string& folder) {
    return windows() ? native(folder) : platform::utf8::pathText(folder);
}

struct InstallCase {
    const char* name;
    int group; // in the catalogue's order
    std::string game = "{root}/game";
    std::string pack = "{root}/pack";
    std::optional<PackFolder> packIn{}; // then in place of `pack`
    std::optional<SmallDisk> disk{};
    Setup setup{}; // none: oldGame() as it is
    // The game directory moved away to "gone" after this many file-service calls.
    std::optional<int> vanishesAfter{};
    std::string lands = "game";          // where the files land
    std::vector<std::string> failures{}; // "target literal|reason"
    // What the case fails instead where the Linux program copies through its named temporary
    // file; none: the same.
    std::optional<std::vector<std::string>> failuresNamed{};
    bool fault; // a fault is put in the operation's way
    Known known{};
    // What kind of trouble every failure names, about the game directory; none: not looked at.
    std::optional<addons::Cause> cause{};
};

// A kind of trouble in words, for a failure that names another kind than the case wants.
std::string causeName(addons::Cause cause) {
    using addons::Cause;
    switch (cause) {
    case Cause::Other:
        return "other";
    case Cause::MissingDirectory:
        return "missing directory";
    case Cause::MissingFile:
        return "missing file";
    case Cause::ReadOnlyFile:
        return "read-only file";
    case Cause::ReadOnlyDirectory:
        return "read-only directory";
    case Cause::NoSpace:
        return "no space";
    case Cause::MissingDrive:
        return "missing drive";
    case Cause::MissingWinePrefix:
        return "missing Wine prefix";
    case Cause::FolderInTheWay:
        return "folder in the way";
    case Cause::InUse:
        return "in use";
    case Cause::NameTooLong:
        return "name too long";
    }
    // Only a number the Windows runner sent that names no kind comes here.
    return "no kind of trouble known (" + std::to_string(static_cast<int>(cause)) + ")";
}

// Each failure's kind of trouble and the directory it is about, where it is not the one wanted.
std::vector<std::string> causesBesides(const Failures& got, addons::Cause cause,
                                       const std::string& about) {
    std::vector<std::string> out;
    for (const Failure& f : got)
        if (f.cause != cause || f.about != about)
            out.push_back(f.path + ": " + causeName(f.cause) + ", about " + f.about);
    return out;
}

void runInstall(const InstallCase& c) {
    Counted counted(std::string("install, ") + c.name, c.fault, c.known);
    const Area area;
    area.pack(c.disk ? bigOnes : std::vector<std::string_view>{}, bigSize);
    area.directory("game");
    Mount small;
    if (c.disk) {
        if (geteuid() != 0)
            FAULTS_SKIP(counted, "a full disk needs a small tmpfs, which only the administrator "
                                 "may mount");
        if (auto refused = small.tmpfs(area.at("game"), smallDisk, c.disk->inodes))
            FAULTS_SKIP(counted, "a full disk needs a small tmpfs: " + *refused);
    }
    oldGame(area);
    if (c.packIn) {
        area.directory(c.packIn->folder);
        std::filesystem::rename(area.at("pack"), area.at(c.packIn->folder));
        area.directory(c.packIn->decoy);
        for (const auto& m : addons::groupFiles(groupAt(c.group).id)) {
            const std::string rel = "/" + relative(m.source);
            area.directory(std::filesystem::path(c.packIn->decoy + rel).parent_path().string());
            area.file(c.packIn->decoy + rel, "the decoy's" + packContent(m.source));
        }
    }
    Stage stage{.area = area,
                .failures = namedTemporary() && c.failuresNamed ? *c.failuresNamed : c.failures};
    if (c.setup)
        c.setup(stage);
    if (stage.skipped)
        FAULTS_SKIP(counted, *stage.skipped);
    const Snapshot before = snapshot(area.root());

    const std::string gameText = place(c.game, area);
    const std::string packText =
        c.packIn ? packDirectoryText(area.at(c.packIn->folder)) : place(c.pack, area);
    Operation install{Operation::Kind::Install, &groupAt(c.group), gameText, packText};
    if (c.vanishesAfter)
        install.vanish = {*c.vanishesAfter, area.at("game"), area.at("gone")};
    Session session(area.root(), area.at("prefix"));
    const Outcome outcome = session.operate(install);
    // A runner that did not end its run is a failure of the case, never a reason to skip it.
    FAULTS_CHECK_MESSAGE(!outcome.refused, outcome.refused.value_or(""));
    const Failures& got = outcome.failures;
    tally().failures += static_cast<int>(got.size());

    std::vector<std::string> wanted;
    std::set<std::string> failed;
    for (const Expect& e : expects(stage.failures)) {
        failed.insert(e.literal);
        const std::string reason =
            stage.unwritable ? replaced(e.reason, "{unwritable}", stage.unwritable->reason())
                             : e.reason;
        std::string source;
        for (const auto& m : addons::groupFiles(groupAt(c.group).id))
            if (m.target == e.literal)
                source = std::string(m.source);
        std::string wrong = "copy ";
        wrong.append(packText).append(source).append(" -> ").append(gameText).append(e.literal);
        wanted.push_back(withReason(wrong, place(reason, area)));
    }
    Expected expected(before);
    const std::string landed = c.vanishesAfter ? "gone" : c.lands;
    if (c.vanishesAfter)
        expected.move("game", "gone");
    if (c.cause)
        FAULTS_CHECK(listed(causesBesides(got, *c.cause, native(area.at("game")))) == "");
    for (const auto& m : addons::groupFiles(groupAt(c.group).id))
        if (!failed.count(std::string(m.target)))
            expected.written(
                expected.landing(landed, gameName(m.target)),
                packContent(m.source, c.disk && std::count(bigOnes.begin(), bigOnes.end(), m.target)
                                          ? bigSize
                                          : 0));
    if (stage.afterwards)
        stage.afterwards(expected);
    judge(expected, area.root(), stage.unwritable, got, wanted, counted);
}

struct UninstallCase {
    const char* name;
    std::string game = "{root}/game";
    Setup setup{}; // none: every squad file in the game directory, as the runner lays them out
    // The game directory moved away to "gone" after this many file-service calls.
    std::optional<int> vanishesAfter{};
    std::string action = "delete";       // the step each failure names
    std::vector<std::string> failures{}; // "target literal|reason"
    std::vector<std::string> kept{};     // target literals still there afterwards
    bool fault;                          // a fault is put in the operation's way
    Known known{};
};

void runUninstall(const UninstallCase& c) {
    Counted counted(std::string("uninstall, ") + c.name, c.fault, c.known);
    const auto& squad = addons::group(addons::GroupId::SquadAddons);

    const Area area;
    area.pack();
    winePrefix(area);
    area.directory("game");
    area.file("game/subspace.exe", "the game itself", 0755);
    area.directory("outside");
    area.file("outside/real.bm2", "not a game file");
    for (const auto& m : addons::groupFiles(squad.id))
        area.file("game/" + (m.target == "\\rocket.bm2" ? "Rocket.BM2" : gameName(m.target)),
                  packContent(m.source));
    Stage stage{.area = area, .failures = c.failures};
    if (c.setup)
        c.setup(stage);
    if (stage.skipped)
        FAULTS_SKIP(counted, *stage.skipped);
    const Snapshot before = snapshot(area.root());

    const std::string gameText = place(c.game, area);
    Operation uninstall{Operation::Kind::Uninstall, &squad, gameText, native(area.at("pack"))};
    if (c.vanishesAfter)
        uninstall.vanish = {*c.vanishesAfter, area.at("game"), area.at("gone")};
    Session session(area.root(), area.at("prefix"));
    const Outcome outcome = session.operate(uninstall);
    FAULTS_CHECK_MESSAGE(!outcome.refused, outcome.refused.value_or(""));
    const Failures& got = outcome.failures;
    tally().failures += static_cast<int>(got.size());

    std::vector<std::string> wanted;
    for (const Expect& e : expects(stage.failures)) {
        const std::string reason =
            stage.unwritable ? replaced(e.reason, "{unwritable}", stage.unwritable->reason())
                             : e.reason;
        wanted.push_back(withReason(c.action + " " + gameText + e.literal, place(reason, area)));
    }
    Expected expected(before);
    const std::string landed = c.vanishesAfter ? "gone" : "game";
    if (c.vanishesAfter)
        expected.move("game", "gone");
    for (const auto& m : addons::groupFiles(squad.id))
        if (std::find(c.kept.begin(), c.kept.end(), std::string(m.target)) == c.kept.end())
            expected.removed(expected.landing(landed, gameName(m.target)));
    if (stage.afterwards)
        stage.afterwards(expected);
    judge(expected, area.root(), stage.unwritable, got, wanted, counted);
}

// Set-ups that more than one row makes.

// The game directory made read-only; skipped where this process can do so by no means.
void unwritableGame(Stage& s) {
    s.unwritable.emplace(s.area.at("game"));
    if (s.unwritable->way() == Unwritable::Way::None)
        s.skip(s.unwritable->why());
}

// New files may be made there, but nothing renamed or removed.
void appendOnlyGame(Stage& s) {
    if (auto refused = s.flags.add(s.area.at("game"), FS_APPEND_FL))
        s.skip(*refused);
}

// A link into the pack and a hard link to a pack file at game files' names.
void linksIntoPack(Stage& s) {
    s.area.remove("game/disp.bm2");
    s.area.link("game/disp.bm2", "../pack/queladdon/Disp.bm2");
    s.area.remove("game/flag.bm2");
    FAULTS_CHECK(::link(s.area.at("pack/queladdon/flag.bm2").c_str(),
                        s.area.at("game/flag.bm2").c_str()) == 0);
}

// A temporary file's name as this program gives it, and one as it named them before: ".quelvara-"
// and six letters or digits, which a player may choose too.
const std::string ourTemporary = ".quelvara-0123456789abcdef.qvpart";
const std::string oldTemporary = ".quelvara-ab12cd";

// A file as a copy of this program that was killed part-way leaves it: its temporary file's
// mark set (platform/temporarynames.h).
void abandoned(const Area& area, const std::string& rel) {
    area.file(rel, "a copy broken off");
    const struct timespec mark[2] = {{platform::temporaryMark, 0}, {0, UTIME_NOW}};
    FAULTS_CHECK(utimensat(AT_FDCWD, area.at(rel).c_str(), mark, 0) == 0);
}

// The player's own files beside the game's, their names with look-alikes of the game files'
// letters.
void lookAlikes(Stage& s) {
    s.area.remove("game/Rocket.BM2");
    s.area.remove("game/ships.bm2");
    s.area.file("game/" + kelvinRocket, "a player's own, KELVIN SIGN");
    s.area.file("game/" + longShips, "a player's own, LONG S");
}

struct TextCase {
    const char* name;
    std::string game;
    std::string lands{};       // where the files land; "/" the top of the system; none: nowhere
    std::string reason{};      // why each copy failed
    std::string checkReason{}; // why each test failed, on uninstall
    Known known{};
    // The Windows system takes the text as it is and finds no file there: nothing to report
    // on uninstall.
    bool noneOnWindows = false;
};

bool wellFormed(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const std::size_t length = platform::utf8::decode(text, at, c);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

void runText(const TextCase& c) {
    Counted counted(std::string("game-directory text, ") + c.name, !c.reason.empty(), c.known);
    const auto& squad = addons::group(addons::GroupId::SquadAddons);
    if (windows() && !wellFormed(c.game))
        FAULTS_SKIP(counted, "a name that is not UTF-8 has no Windows spelling: the runner's "
                             "command line, as the Windows path field, holds Unicode text");
    if (windows() && c.game.find('\0') != std::string::npos)
        FAULTS_SKIP(counted, "a command line carries no NUL, nor does the Windows path field");
    const bool driveLetter = c.game.size() > 1 && c.game[1] == ':' && !c.lands.empty();
    const char* const prefixOfRun = std::getenv("WINEPREFIX");
    if (windows() && (driveLetter || c.lands == "/") && (!prefixOfRun || !*prefixOfRun))
        FAULTS_SKIP(counted, "the Windows program's drive letters are its Wine prefix's, and "
                             "WINEPREFIX names none");

    const Area area;
    area.pack();
    winePrefix(area);
    area.file("game/subspace.exe", "the game itself", 0755);
    area.directory("game/Sub/deep");
    area.directory("Caf\xc3\xa9 \xc3\x9c"
                   "bung");
    area.directory("\xe6\xb8\xb8\xe6\x88\x8f/\xe3\x82\xb5\xe3\x83\x96");
    area.directory("\xff\xfe");
    area.directory("Jeux\xe9");
    // A name with a private character beside the name of the byte that character ends in.
    area.directory("g\xee\xbf\xa9");
    area.directory("g\xe9");
    // Relative texts resolve against the working directory: keep it inside the area too.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(area.root());
    struct Back {
        std::filesystem::path to;
        ~Back() {
            std::error_code ignored;
            std::filesystem::current_path(to, ignored);
        }
    } back{previous};
    const Snapshot before = snapshot(area.root());
    // The Windows program's C: is Wine's own: its drive here is M:, the area's drive_c, made a
    // drive of the run's prefix for the case.
    std::string game = c.game;
    struct Drive {
        std::string link;
        ~Drive() {
            if (!link.empty())
                unlink(link.c_str());
        }
    } drive;
    if (windows() && driveLetter) {
        drive.link = std::string(prefixOfRun) + "/dosdevices/m:";
        unlink(drive.link.c_str());
        FAULTS_CHECK(symlink(area.at("prefix/drive_c").c_str(), drive.link.c_str()) == 0);
        game[0] = std::isupper(static_cast<unsigned char>(game[0])) ? 'M' : 'm';
    }
    if (windows() && c.lands == "/") {
        // The top of the current drive: M:, the area itself, which Wine then names the working
        // directory's drive. A probe first, so that nothing lands at this machine's top.
        drive.link = std::string(prefixOfRun) + "/dosdevices/m:";
        unlink(drive.link.c_str());
        FAULTS_CHECK(symlink(area.root().c_str(), drive.link.c_str()) == 0);
        const std::string probe = "quelvara-faults-probe-" + std::to_string(getpid());
        const Outcome probed =
            Session(area.root())
                .operate({Operation::Kind::Copy, nullptr,
                          native(area.at("pack")) + "\\banner\\quel_q.bmp", "\\" + probe});
        const bool inArea = unlink(area.at(probe).c_str()) == 0;
        unlink(("/" + probe).c_str());
        if (!inArea || probed.refused)
            FAULTS_SKIP(counted, "Wine does not take the area, drive M:, for the working "
                                 "directory's drive");
    }
    const std::string gameText = place(game, area);
    const bool top = c.lands == "/";
    const std::string landed = top ? std::string() : c.lands;

    struct Run {
        std::vector<std::string> lines;
        std::vector<std::string> outside;   // what the fence refused
        std::optional<std::string> refused; // why the run could not be made
    };
    const auto run = [&](bool installing) {
        if (top && !windows()) {
            // The top of the file system: only inside a child whose top is the area.
            Isolated isolated = inside(area.root(), [&] {
                platform::SystemFileServices files({"/", "/prefix"});
                const auto where = at(gameText, "/pack");
                return installing ? addons::install(squad, everything(), where, files)
                                  : addons::uninstall(squad, everything(), where, files);
            });
            return Run{std::move(isolated.lines), {}, isolated.refused};
        }
        if (windows()) {
            // No fence here: the table's texts that lead outside the area are skipped above.
            Session session(area.root());
            const Outcome outcome =
                session.operate({installing ? Operation::Kind::Install : Operation::Kind::Uninstall,
                                 &squad, gameText, native(area.at("pack"))});
            return Run{lines(outcome.failures), {}, outcome.refused};
        }
        const platform::MappingContext context{area.root(), area.at("prefix")};
        platform::SystemFileServices real(context);
        Fence fence(real, context, area.root());
        const auto where = at(gameText, area.at("pack"));
        const Failures got = installing ? addons::install(squad, everything(), where, fence)
                                        : addons::uninstall(squad, everything(), where, fence);
        return Run{lines(got), fence.outside, std::nullopt};
    };

    // Install.
    const Run installed = run(true);
    if (installed.refused && top && !windows())
        FAULTS_SKIP(counted,
                    "the top of the file system is tried in a chroot: " + *installed.refused);
    FAULTS_CHECK_MESSAGE(!installed.refused, installed.refused.value_or(""));
    if (installed.refused)
        return;
    tally().failures += static_cast<int>(installed.lines.size());
    std::vector<std::string> wanted;
    Expected expected(before);
    for (const auto& m : addons::groupFiles(squad.id)) {
        if (c.reason.empty())
            expected.written(expected.landing(landed, gameName(m.target)), packContent(m.source));
        else
            wanted.push_back(withReason("copy " + native(area.at("pack")) + std::string(m.source) +
                                            " -> " + gameText + std::string(m.target),
                                        place(c.reason, area)));
    }
    Damage damage = compare(expected, snapshot(area.root()));
    tally().lost += damage.lost;
    tally().stray += damage.stray;
    FAULTS_CHECK(listed(installed.outside) == "");
    FAULTS_CHECK(listed(damage.lines) == "");
    FAULTS_CHECK(listed(installed.lines) == listed(wanted));

    // Uninstall: the area as it was before the install.
    const Run removed = run(false);
    FAULTS_CHECK(!removed.refused);
    if (removed.refused)
        return;
    tally().failures += static_cast<int>(removed.lines.size());
    wanted.clear();
    if (!c.checkReason.empty() && !(windows() && c.noneOnWindows))
        for (const auto& m : addons::groupFiles(squad.id))
            wanted.push_back(withReason("check " + gameText + std::string(m.target),
                                        place(c.checkReason, area)));
    damage = compare(Expected(before), snapshot(area.root()));
    tally().lost += damage.lost;
    tally().stray += damage.stray;
    FAULTS_CHECK(listed(removed.outside) == "");
    FAULTS_CHECK(listed(damage.lines) == "");
    FAULTS_CHECK(listed(removed.lines) == listed(wanted));
    counted.passed();
}

// Adds what an operation did to the figures, and compares the area with what it should hold.
void tallied(const Failures& got, const Expected& expected, const Area& area) {
    tally().failures += static_cast<int>(got.size());
    const Damage damage = compare(expected, snapshot(area.root()));
    tally().lost += damage.lost;
    tally().stray += damage.stray;
    FAULTS_CHECK(listed(damage.lines) == "");
}

// Between two presses of the player, another program renames a game file to another letter
// case. The next presses replace that file under its new name and uninstall finds it there:
// no two case-variants of one game file side by side.
void runRenamedBetweenPresses() {
    Counted counted("between presses, another program renames a game file", true);
    const Area area;
    area.pack();
    area.directory("game");
    area.file("game/Trail.bm2", "old trail");
    area.file("game/quel_q.bmp", "old banner");
    Session session(area.root());
    const auto press = [&](addons::GroupId id, bool installing) {
        const auto& group = addons::group(id);
        Expected expected(snapshot(area.root()));
        const Outcome outcome =
            session.operate({installing ? Operation::Kind::Install : Operation::Kind::Uninstall,
                             &group, native(area.at("game")), native(area.at("pack"))});
        FAULTS_CHECK(!outcome.refused);
        const Failures& got = outcome.failures;
        for (const auto& m : addons::groupFiles(id)) {
            const std::string landed = expected.landing("game", gameName(m.target));
            installing ? expected.written(landed, packContent(m.source)) : expected.removed(landed);
        }
        FAULTS_CHECK(lines(got) == std::vector<std::string>{});
        tallied(got, expected, area);
    };
    press(addons::GroupId::SquadAddons, true);
    FAULTS_CHECK(
        std::rename(area.at("game/Trail.bm2").c_str(), area.at("game/TRAIL.BM2").c_str()) == 0);
    press(addons::GroupId::SquadBanners, true);
    press(addons::GroupId::ThemedGraphics, true);
    press(addons::GroupId::ThemedGraphics, false);
    counted.passed();
}

// A player who presses Install and UnInstall of one group in turn, again and again, in one run
// of the program, on a file system of its own (tmpfs, whose small directories give the
// program's name index little room): every press ends, and does all of its work.
void runPressedInTurn() {
    Counted counted("Install and UnInstall pressed in turn", true);
    const Area area;
    area.pack();
    area.directory("game");
    Mount own;
    if (geteuid() != 0)
        FAULTS_SKIP(counted, "a tmpfs of its own needs the administrator");
    if (auto refused = own.tmpfs(area.at("game"), smallDisk, 0))
        FAULTS_SKIP(counted, "a tmpfs of its own: " + *refused);
    area.file("game/subspace.exe", "the game itself", 0755);
    Session session(area.root());
    const auto& squad = addons::group(addons::GroupId::SquadAddons);
    for (int turn = 0; turn < 24; ++turn) {
        const bool installing = turn % 2 == 0;
        Expected expected(snapshot(area.root()));
        const Outcome outcome =
            session.operate({installing ? Operation::Kind::Install : Operation::Kind::Uninstall,
                             &squad, native(area.at("game")), native(area.at("pack"))});
        FAULTS_CHECK_MESSAGE(!outcome.refused, outcome.refused.value_or(""));
        for (const auto& m : addons::groupFiles(squad.id)) {
            const std::string landed = expected.landing("game", gameName(m.target));
            installing ? expected.written(landed, packContent(m.source)) : expected.removed(landed);
        }
        FAULTS_CHECK(lines(outcome.failures) == std::vector<std::string>{});
        tallied(outcome.failures, expected, area);
    }
    counted.passed();
}

// Where a copy that watches every read of one pack file waits for it, so that a case can act at
// that moment: the administrator's fanotify, which holds each read until it is answered.
class ReadWatch {
public:
    ReadWatch() = default;
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;
    ~ReadWatch() {
        if (fd_ >= 0)
            close(fd_);
    }
    // Why reads of the file cannot be held here, or nothing.
    std::optional<std::string> watch(const std::string& file) {
        fd_ = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
        if (fd_ < 0)
            return std::string("holding a read needs fanotify: ") + std::strerror(errno);
        if (fanotify_mark(fd_, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD, file.c_str()) != 0)
            return std::string("fanotify on the pack file: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Waits for the first read of another process once `ready` says so, held until answer();
    // the reads before go on. False after 30 s.
    bool held(const std::function<bool()>& ready) {
        for (;;) {
            pollfd waiting{fd_, POLLIN, 0};
            if (poll(&waiting, 1, 30000) != 1)
                return false;
            if (read(fd_, &event_, sizeof event_) != static_cast<ssize_t>(sizeof event_) ||
                event_.vers != FANOTIFY_METADATA_VERSION)
                return false;
            if (ready())
                return true;
            const fanotify_response response{event_.fd, FAN_ALLOW};
            (void)!write(fd_, &response, sizeof response);
            close(event_.fd);
        }
    }
    // Lets the held read go on, and stops watching (this process may read the file again). The
    // marks go first: a process forked meanwhile holds the group open, and its later reads
    // would wait for an answer that never comes.
    void answer() {
        fanotify_mark(fd_, FAN_MARK_FLUSH, 0, AT_FDCWD, nullptr);
        const fanotify_response response{event_.fd, FAN_ALLOW};
        (void)!write(fd_, &response, sizeof response);
        if (event_.fd >= 0)
            close(event_.fd);
        close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    fanotify_event_metadata event_{};

public:
    pid_t reader() const { return event_.pid; }
};

// A squad install of the program under test in a process of its own, held at a read of its big
// pack file Disp.bm2 by `watch`; why that cannot be done here, or nothing.
std::optional<std::string> holdCopy(const Area& area, ReadWatch& watch, const Session& session,
                                    bool listen, detail::Started& started, bool& held) {
    if (geteuid() != 0)
        return std::string("holding a copy's read needs the administrator (fanotify)");
    if (auto refused = watch.watch(area.at("pack/queladdon/Disp.bm2")))
        return refused;
    const auto& squad = addons::group(addons::GroupId::SquadAddons);
    started = session.start(
        {Operation::Kind::Install, &squad, native(area.at("game")), native(area.at("pack"))},
        listen);
    // Under Wine the pack file is read once before the copy has its temporary file: hold a
    // read of the copy itself, once something new is in the game directory.
    const std::size_t entries = snapshot(area.at("game")).size();
    held = watch.held([&] { return !windows() || snapshot(area.at("game")).size() > entries; });
    return std::nullopt;
}

// A run of the program killed in the middle of a large copy, then the next run. On a file
// system with unnamed temporary files nothing of the copy is left even right after the kill;
// elsewhere, or where the program names its temporary file anyway, that file is, and the next
// run removes it.
void runKilled(std::optional<Volume::Kind> kind, Known known = {}) {
    Counted counted(std::string("a copy killed part-way, ") + (kind ? Volume::name(*kind) : "disk"),
                    true, known);
    const Area area, images;
    area.pack({"\\disp.bm2"}, 8 << 20);
    area.directory("game");
    Volume volume;
    if (kind)
        if (auto refused = volume.make(*kind, images.at("volume.img"), area.at("game")))
            FAULTS_SKIP(counted, std::string(Volume::name(*kind)) + ": " + *refused);
    area.file("game/disp.bm2", "old disp");
    const Snapshot before = snapshot(area.root());
    ReadWatch watch;
    Session session(area.root());
    detail::Started started;
    bool held = false;
    if (auto refused = holdCopy(area, watch, session, false, started, held))
        FAULTS_SKIP(counted, *refused);
    const pid_t child = started.process;
    const auto& squad = addons::group(addons::GroupId::SquadAddons);
    const Operation install{Operation::Kind::Install, &squad, native(area.at("game")),
                            native(area.at("pack"))};
    // The process that reads: Wine's process of the runner, for the Windows program.
    kill(held ? watch.reader() : child, SIGKILL);
    if (held && watch.reader() != child)
        kill(child, SIGKILL);
    watch.answer();
    int status = 0;
    waitpid(child, &status, 0);
    FAULTS_CHECK(held);
    FAULTS_CHECK((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL));

    // The Windows program's temporary file goes once Wine's server has seen the process end and
    // closed its handles, which on a loaded machine is a moment after the kill: waited for,
    // within the time a run has, and what is left then is checked below.
    const auto somethingNew = [&] {
        DIR* dir = opendir(area.at("game").c_str());
        bool found = false;
        while (const dirent* e = dir && !found ? readdir(dir) : nullptr)
            found = std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 &&
                    !before.count(std::string("game/") + e->d_name);
        if (dir)
            closedir(dir);
        return found;
    };
    if (windows() && !kind)
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             somethingNew() && std::chrono::steady_clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // Right after the kill: the old file as it was, and at most the killed copy's own file,
    // that one looked at by its name alone: on exFAT a read of it would take off the mark that
    // tells the next run it is a file of its own.
    DIR* game = opendir(area.at("game").c_str());
    FAULTS_CHECK(game != nullptr);
    while (const dirent* e = game ? readdir(game) : nullptr) {
        const std::string path = std::string("game/") + e->d_name;
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 &&
            !before.count(path))
            FAULTS_CHECK_MESSAGE(
                ((kind || namedTemporary()) && platform::isTemporaryName(e->d_name)), path);
    }
    if (game)
        closedir(game);
    std::ostringstream old;
    old << std::ifstream(area.at("game/disp.bm2"), std::ios::binary).rdbuf();
    FAULTS_CHECK(old.str() == before.at("game/disp.bm2").data);

    // The next run: nothing of the killed one outlives it.
    Expected expected(before);
    for (const auto& m : addons::groupFiles(squad.id))
        expected.written(expected.landing("game", gameName(m.target)),
                         packContent(m.source, m.target == "\\disp.bm2" ? 8 << 20 : 0));
    const Outcome next = session.operate(install);
    FAULTS_CHECK(!next.refused);
    const Failures& got = next.failures;
    FAULTS_CHECK(lines(got) == std::vector<std::string>{});
    tallied(got, expected, area);
    counted.passed();
}

// While a copy of the program under test waits at a read of a big pack file, a run of the Linux
// program installs other add-ons into the same game directory (none that reads the held file,
// which this process watches). That run leaves the live copy's temporary file alone; let go,
// the held copy ends without a failure, and every file is the pack's.
void runBesideAnotherRun(Known known) {
    Counted counted("a run of the Linux program installs while a copy is held", true, known);
    const Area area;
    area.pack({"\\disp.bm2"}, 8 << 20);
    area.directory("game");
    area.file("game/disp.bm2", "old disp");
    const Snapshot before = snapshot(area.root());
    ReadWatch watch;
    Session session(area.root());
    detail::Started started;
    bool held = false;
    if (auto refused = holdCopy(area, watch, session, true, started, held))
        FAULTS_SKIP(counted, *refused);
    FAULTS_CHECK(held);
    const auto& squad = addons::group(addons::GroupId::SquadAddons);
    const auto& banners = addons::group(addons::GroupId::SquadBanners);
    platform::SystemFileServices linuxFiles({area.root(), {}});
    const Failures other =
        addons::install(banners, everything(), at(area.at("game"), area.at("pack")), linuxFiles);
    watch.answer();
    const Outcome first = detail::finish(started);
    FAULTS_CHECK(!first.refused);
    FAULTS_CHECK(listed(lines(first.failures)) == "");
    FAULTS_CHECK(listed(lines(other)) == "");
    tally().failures += static_cast<int>(first.failures.size() + other.size());

    Expected expected(before);
    for (const auto id : {squad.id, banners.id})
        for (const auto& m : addons::groupFiles(id))
            expected.written(expected.landing("game", gameName(m.target)),
                             packContent(m.source, m.target == "\\disp.bm2" ? 8 << 20 : 0));
    tallied({}, expected, area);
    counted.passed();
}

// Another program swaps the game directory for a link to a directory of read-only files, back
// and forth, while install replaces files there again and again. What the look at a file and
// the replace of it act on is one directory: a read-only file is never replaced.
void runSwappedDirectory(Known known) {
    Counted counted("a game directory swapped for a link while files are replaced", true, known);
    const Area area;
    area.pack();
    const auto& squad = addons::group(addons::GroupId::SquadAddons);
    area.directory("game");
    area.directory("elsewhere");
    for (const auto& m : addons::groupFiles(squad.id)) {
        area.file("game/" + gameName(m.target), "old");
        area.file("elsewhere/" + gameName(m.target), "read-only elsewhere", 0444);
    }
    area.link("swap", "elsewhere");
    const Snapshot elsewhere = snapshot(area.at("elsewhere"));
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop)
            renameat2(AT_FDCWD, area.at("game").c_str(), AT_FDCWD, area.at("swap").c_str(),
                      RENAME_EXCHANGE);
    });
    Operation install{Operation::Kind::Install, &squad, native(area.at("game")),
                      native(area.at("pack"))};
    install.rounds = 200;
    const Outcome outcome = Session(area.root()).operate(install);
    FAULTS_CHECK(!outcome.refused);
    // Copies refused on the way (a read-only file, a name gone for a moment) each say why; how
    // many there are depends on the race, so they stay out of the figures.
    for (const Failure& f : outcome.failures)
        FAULTS_CHECK_MESSAGE(!f.reason.empty(), line(f));
    stop = true;
    swapper.join();
    FAULTS_CHECK(snapshot(area.at("elsewhere")) == elsewhere);
    // Whichever way round the two names end, no temporary file is left on either side.
    for (const auto& entry : snapshot(area.root())) {
        const std::string& path = entry.first;
        FAULTS_CHECK_MESSAGE(!platform::isTemporaryName(path.substr(path.rfind('/') + 1)), path);
    }
    counted.passed();
}

// Another program deletes a game file and makes it anew, again and again, while install
// replaces it: a target gone during the copy is simply written, never a failure.
void runDeletedDuringCopy(Known known) {
    Counted counted("a game file deleted by another program while it is replaced", true, known);
    const Area area;
    area.pack();
    area.directory("game");
    area.file("game/disp.bm2", "old");
    std::atomic<bool> stop{false};
    const std::string target = area.at("game/disp.bm2");
    std::thread deleter([&] {
        while (!stop) {
            unlink(target.c_str());
            const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0)
                close(fd);
        }
    });
    Operation copy{Operation::Kind::Copy, nullptr,
                   native(area.at("pack")) + "\\queladdon\\Disp.bm2",
                   native(area.at("game")) + "\\disp.bm2"};
    copy.rounds = 2000;
    const Outcome outcome = Session(area.root()).operate(copy);
    FAULTS_CHECK(!outcome.refused);
    std::vector<std::string> failures;
    for (const Failure& f : outcome.failures)
        failures.push_back(f.reason);
    stop = true;
    deleter.join();
    tally().failures += static_cast<int>(failures.size());
    FAULTS_CHECK(listed(failures) == "");
    for (const auto& entry : snapshot(area.at("game")))
        FAULTS_CHECK_MESSAGE(entry.first == "disp.bm2", entry.first);
    counted.passed();
}

// Install and uninstall on a volume of another file system, mounted for the case: each file
// replaced keeps the name the volume spells it with, and nothing else is left behind.
void runVolume(Volume::Kind kind, Known known) {
    Counted counted(std::string("a game directory on ") + Volume::name(kind), true, known);
    const Area area, images;
    area.pack();
    area.directory("game");
    Volume volume;
    if (auto refused = volume.make(kind, images.at("volume.img"), area.at("game")))
        FAULTS_SKIP(counted, std::string(Volume::name(kind)) + ": " + *refused);
    area.file("game/DISP.BM2", "old disp");
    area.file("game/Rocket.BM2", "old rocket");
    area.file("game/subspace.exe", "the game itself");
    const Snapshot before = snapshot(area.root());
    const auto& squad = addons::group(addons::GroupId::SquadAddons);
    Session session(area.root());
    Operation op{Operation::Kind::Install, &squad, native(area.at("game")),
                 native(area.at("pack"))};

    Expected installed(before);
    for (const auto& m : addons::groupFiles(squad.id))
        installed.written(installed.landing("game", gameName(m.target)), packContent(m.source));
    const Outcome installing = session.operate(op);
    FAULTS_CHECK(!installing.refused);
    const Failures& put = installing.failures;
    FAULTS_CHECK(listed(lines(put)) == "");
    tallied(put, installed, area);

    Expected removed(before);
    for (const auto& m : addons::groupFiles(squad.id))
        removed.removed(removed.landing("game", gameName(m.target)));
    op.kind = Operation::Kind::Uninstall;
    const Outcome uninstalling = session.operate(op);
    FAULTS_CHECK(!uninstalling.refused);
    const Failures& gone = uninstalling.failures;
    FAULTS_CHECK(listed(lines(gone)) == "");
    tallied(gone, removed, area);
    counted.passed();
}

} // namespace

TEST_CASE("install while something goes wrong") {
    const int squad = 0, banners = 1, graphics = 2, sounds = 3;
    const auto every = [](int group, const std::string& reason) {
        std::vector<std::string> out;
        for (const auto& m : addons::groupFiles(groupAt(group).id))
            out.push_back(std::string(m.target) + "|" + reason);
        return out;
    };
    const InstallCase cases[] = {
        {.name = "pack file missing",
         .group = squad,
         .setup = [](Stage& s) { s.area.remove("pack/queladdon/flag.bm2"); },
         .failures = {"\\flag.bm2|{root}/pack/queladdon/flag.bm2: No such file or directory"},
         .fault = true},
        {.name = "pack files missing, sounds",
         .group = sounds,
         .setup =
             [](Stage& s) {
                 s.area.remove("pack/shipaddon/bomb2.wa2");
                 s.area.remove("pack/shipaddon/Thrust.wa2");
             },
         .failures = {"\\bomb2.wa2|{root}/pack/shipaddon/bomb2.wa2: No such file or directory",
                      "\\Thrust.wa2|{root}/pack/shipaddon/Thrust.wa2: No such file or "
                      "directory"},
         .fault = true},
        {.name = "pack folder missing",
         .group = banners,
         .setup = [](Stage& s) { s.area.remove("pack/banner"); },
         .failures = every(banners, "{root}/pack/banner: No such file or directory"),
         .fault = true},
        {.name = "pack folder is a file",
         .group = squad,
         .setup =
             [](Stage& s) {
                 s.area.remove("pack/queladdon");
                 s.area.file("pack/queladdon", "not a folder");
             },
         .failures = every(squad, "{root}/pack/queladdon: Not a directory"),
         .fault = true},
        {.name = "whole pack missing",
         .group = squad,
         .pack = "{root}/nopack",
         .failures = every(squad, "{root}/nopack: No such file or directory"),
         .fault = true},
        // The pack is read from the program's own folder, never from one its name could be
        // taken for.
        {.name = "pack in a folder whose name holds a private character, beside one of its byte",
         .group = squad,
         .packIn = PackFolder{"pk\xEE\xBF\xA9", "pk\xE9"},
         .fault = true},
        {.name = "pack in a folder whose name holds a backslash, beside the folders it splits into",
         .group = squad,
         .packIn = PackFolder{"squad\\pack", "squad/pack"},
         .fault = true,
         .known = {.onWindows = "the program cannot start from such a folder: Wine opens no "
                                "program whose Unix path holds a backslash (c0000135), and a "
                                "Windows path text splits the name there"}},
        // A size that reads 0 tells nothing of the content (procfs, several file systems
        // through FUSE): the file is copied to its end, and one whose reading fails replaces
        // nothing.
        {.name = "pack file whose size reads 0",
         .group = squad,
         .setup =
             [](Stage& s) {
                 s.area.remove("pack/queladdon/Disp.bm2");
                 s.area.link("pack/queladdon/Disp.bm2", "/proc/version");
                 s.afterwards = [&area = s.area](Expected& expected) {
                     std::ifstream version("/proc/version", std::ios::binary);
                     const std::string content{std::istreambuf_iterator<char>(version), {}};
                     FAULTS_CHECK(!content.empty());
                     FAULTS_CHECK(snapshot(area.at("game"))["disp.bm2"].data == content);
                     expected.items["game/disp.bm2"].free = true;
                 };
             },
         .fault = true},
        {.name = "pack file whose size reads 0 and whose reading fails",
         .group = squad,
         .setup =
             [](Stage& s) {
                 s.area.remove("pack/queladdon/Disp.bm2");
                 // The first page of a process's memory is never mapped.
                 s.area.link("pack/queladdon/Disp.bm2", "/proc/self/mem");
             },
         .failures = {"\\disp.bm2|{root}/pack/queladdon/Disp.bm2: Input/output error"},
         .fault = true},
        {.name = "game directory missing",
         .group = squad,
         .game = "{root}/nogame",
         .failures = every(squad, "{root}/nogame: No such file or directory"),
         .fault = true},
        {.name = "game directory is a file",
         .group = squad,
         .game = "{root}/game/subspace.exe",
         .failures = every(squad, "{root}/game/subspace.exe: Not a directory"),
         .fault = true},
        // Read as a mount: an older file is refused by its own name, a new one by the directory.
        {.name = "game directory read-only",
         .group = squad,
         .setup =
             [](Stage& s) {
                 unwritableGame(s);
                 // Without a mount the directory refuses every new file, older ones included.
                 if (s.unwritable->way() == Unwritable::Way::Mode)
                     for (std::string& f : s.failures)
                         f = f.substr(0, f.find('|')) + "|{root}/game: {unwritable}";
             },
         .failures = {"\\disp.bm2|{root}/game/disp.bm2: {unwritable}",
                      "\\flag.bm2|{root}/game/flag.bm2: {unwritable}",
                      "\\hlthbar.bm2|{root}/game: {unwritable}",
                      "\\icons.bm2|{root}/game: {unwritable}",
                      "\\prizes.bm2|{root}/game: {unwritable}",
                      "\\repel.bm2|{root}/game: {unwritable}",
                      "\\rocket.bm2|{root}/game/Rocket.BM2: {unwritable}",
                      "\\ssshield.bm2|{root}/game: {unwritable}"},
         .fault = true,
         .cause = addons::Cause::ReadOnlyDirectory},
        {.name = "game files read-only",
         .group = squad,
         .setup =
             [](Stage& s) {
                 FAULTS_CHECK(chmod(s.area.at("game/flag.bm2").c_str(), 0444) == 0);
                 FAULTS_CHECK(chmod(s.area.at("game/Rocket.BM2").c_str(), 0444) == 0);
             },
         .failures = {"\\flag.bm2|{root}/game/flag.bm2: the file is read-only",
                      "\\rocket.bm2|{root}/game/Rocket.BM2: the file is read-only"},
         .fault = true},
        {.name = "directory at a game file's name",
         .group = squad,
         .setup =
             [](Stage& s) {
                 s.area.directory("game/icons.bm2");
                 s.area.file("game/icons.bm2/inside", "kept");
             },
         .failures = {"\\icons.bm2|{root}/game/icons.bm2: Is a directory"},
         .fault = true},
        // Not a fault: links at the targets' names give way to the new files.
        {.name = "links at game files' names",
         .group = squad,
         .setup =
             [](Stage& s) {
                 s.area.link("game/repel.bm2", "../outside/real.bm2");
                 s.area.link("game/prizes.bm2", "nowhere");
                 s.area.link("game/hlthbar.bm2", "../outside");
             },
         .fault = false,
         .known = {.onWindows = "a link to a directory at a game file's name is refused: Wine "
                                "takes it for the directory, replaces no directory, acts on the "
                                "directory through the link (an empty one is deleted, a rename "
                                "moves it) and shows no reparse data (4390)"}},
        // The replaced file's mode, ACL and attributes stay; none comes from the directory's
        // default ACL.
        {.name = "ACL and extended attributes of game files",
         .group = squad,
         .setup =
             [](Stage& s) {
                 // A game file shared with one other user and carrying a note of the player's;
                 // another without an ACL, in a directory whose default ACL would give new
                 // files more.
                 FAULTS_CHECK(chmod(s.area.at("game/disp.bm2").c_str(), 0640) == 0);
                 FAULTS_CHECK(chmod(s.area.at("game/flag.bm2").c_str(), 0640) == 0);
                 std::optional<std::string> refused =
                     attribute(s.area.at("game/disp.bm2"), "system.posix_acl_access",
                               acl({{aclUserObject, 6},
                                    {aclUser, 6},
                                    {aclGroupObject, 4},
                                    {aclMask, 6},
                                    {aclOther, 0}}));
                 if (!refused)
                     refused =
                         attribute(s.area.at("game/disp.bm2"), "user.note", "the player's own");
                 if (!refused)
                     refused = attribute(s.area.at("game"), "system.posix_acl_default",
                                         acl({{aclUserObject, 7},
                                              {aclUser, 7},
                                              {aclGroupObject, 5},
                                              {aclMask, 7},
                                              {aclOther, 5}}));
                 if (refused)
                     s.skip("no ACLs or user attributes here: " + *refused);
             },
         .fault = true,
         .known = {.onWindows = "a replaced file loses its mode, ACL and extended attributes: "
                                "Wine keeps no extended attributes (0xC0000052) and shows no "
                                "ACL, and a security descriptor ties the user's and group's bits "
                                "(0600's own, or the owner alone: 0770)"}},
        // "rocket.bm2" and "ships.bm2" are new files beside the player's look-alikes.
        {.name = "look-alike letters in game files' names, squad add-ons",
         .group = squad,
         .setup = lookAlikes,
         .fault = true},
        {.name = "look-alike letters in game files' names, graphics",
         .group = graphics,
         .setup = lookAlikes,
         .fault = true},
        {.name = "game directory vanishes after the fifth file",
         .group = squad,
         .vanishesAfter = 5,
         .failures = {"\\repel.bm2|{root}/game: No such file or directory",
                      "\\rocket.bm2|{root}/game: No such file or directory",
                      "\\ssshield.bm2|{root}/game: No such file or directory"},
         .fault = true},
        // The sweep of what killed runs left takes only what is provably this program's own.
        {.name = "the player's own files named like temporary files",
         .group = squad,
         .setup =
             [](Stage& s) {
                 s.area.file("game/.quelvara-backup", "the player's backup");
                 s.area.file("game/.quelvara-readme", "the player's notes");
             },
         .fault = true},
        {.name = "temporary files another user's killed runs left",
         .group = squad,
         .setup =
             [](Stage& s) {
                 for (const std::string& name : {ourTemporary, oldTemporary}) {
                     abandoned(s.area, "game/" + name);
                     if (chown(s.area.at("game/" + name).c_str(), otherUser, otherUser) != 0)
                         return s.skip("only the administrator may give a file to another "
                                       "user");
                 }
             },
         .fault = true},
        // A directory beside the game directory whose name differs only in letter case, on a
        // file system that tells them apart.
        {.name = "links named as temporary files into a case twin of the game directory",
         .group = squad,
         .setup =
             [](Stage& s) {
                 s.area.directory("Game");
                 for (const std::string& name : {ourTemporary, oldTemporary}) {
                     abandoned(s.area, "Game/" + name);
                     s.area.link("game/" + name, "../Game/" + name);
                 }
             },
         .fault = true},
        {.name = "two case variants of a game file",
         .group = squad,
         .setup =
             [](Stage& s) {
                 s.area.remove("game/disp.bm2");
                 s.area.file("game/Disp.bm2", "old Disp");
                 s.area.file("game/DISP.BM2", "old DISP");
                 s.afterwards = [&area = s.area](Expected& expected) {
                     // The game opens the first spelling in the directory's order: that one is
                     // the pack's. What becomes of the other is up to the program.
                     const std::string opened = firstVariant(area.at("game"), "disp.bm2");
                     FAULTS_CHECK(opened != "");
                     FAULTS_CHECK_MESSAGE(snapshot(area.at("game"))[opened].data ==
                                              packContent("\\queladdon\\Disp.bm2"),
                                          opened);
                     for (const char* variant : {"game/Disp.bm2", "game/DISP.BM2"})
                         expected.items[variant].free = true;
                 };
             },
         .fault = true},
        {.name = "links and hard links to the pack files at game files' names",
         .group = squad,
         .setup = linksIntoPack,
         .fault = false},
        {.name = "game directory is the pack folder",
         .group = squad,
         .game = "{root}/pack/queladdon",
         .lands = "pack/queladdon",
         .fault = false},
        // "game." and "game" are two directories: the files go into the one chosen.
        {.name = "game directory named with a trailing dot",
         .group = squad,
         .game = "{root}/game.",
         .setup = [](Stage& s) { s.area.directory("game."); },
         .lands = "game.",
         .fault = false},
        // New files may be made there, but nothing renamed or removed: what failed leaves
        // nothing.
        {.name = "game directory append-only",
         .group = squad,
         .setup = appendOnlyGame,
         .failures = {"\\disp.bm2|{root}/game/disp.bm2: Operation not permitted",
                      "\\flag.bm2|{root}/game/flag.bm2: Operation not permitted",
                      "\\rocket.bm2|{root}/game/Rocket.BM2: Operation not permitted"},
         // A file made under a temporary name could be neither renamed nor removed again, so
         // every copy is refused before it starts; only the unnamed file, complete before it
         // has a name, can still bring a new file there.
         .failuresNamed = {{"\\disp.bm2|{root}/game/disp.bm2: Operation not permitted",
                            "\\flag.bm2|{root}/game/flag.bm2: Operation not permitted",
                            "\\hlthbar.bm2|{root}/game: Operation not permitted",
                            "\\icons.bm2|{root}/game: Operation not permitted",
                            "\\prizes.bm2|{root}/game: Operation not permitted",
                            "\\repel.bm2|{root}/game: Operation not permitted",
                            "\\rocket.bm2|{root}/game/Rocket.BM2: Operation not permitted",
                            "\\ssshield.bm2|{root}/game: Operation not permitted"}},
         .fault = true,
         .known = {.onWindows = "the first failed copy's temporary file stays, and new files are "
                                "not put in place: Wine shows no append-only flag, and its "
                                "renames and deletes there are refused"}},
        {.name = "disk without free inodes",
         .group = squad,
         .disk = SmallDisk{.inodes = 32},
         .setup =
             [](Stage& s) {
                 for (int n = 0;; ++n) {
                     const int fd = open(s.area.at("game/zones/inode" + std::to_string(n)).c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                     if (fd < 0)
                         break;
                     close(fd);
                 }
             },
         .failures = every(squad, "{root}/game: No space left on device"),
         .fault = true,
         .cause = addons::Cause::NoSpace},
        {.name = "disk full",
         .group = squad,
         .disk = SmallDisk{},
         .setup = [](Stage& s) { fill(s.area.at("game"), 0); },
         .failures = {"\\disp.bm2|{root}/game/disp.bm2: No space left on device",
                      "\\flag.bm2|{root}/game/flag.bm2: No space left on device",
                      "\\hlthbar.bm2|{root}/game/hlthbar.bm2: No space left on device",
                      "\\icons.bm2|{root}/game/icons.bm2: No space left on device",
                      "\\prizes.bm2|{root}/game/prizes.bm2: No space left on device",
                      "\\repel.bm2|{root}/game/repel.bm2: No space left on device",
                      "\\rocket.bm2|{root}/game/Rocket.BM2: No space left on device",
                      "\\ssshield.bm2|{root}/game/ssshield.bm2: No space left on device"},
         .fault = true,
         .cause = addons::Cause::NoSpace},
        // Room for the small files only: the big ones break off part-way.
        {.name = "disk nearly full",
         .group = squad,
         .disk = SmallDisk{},
         .setup = [](Stage& s) { fill(s.area.at("game"), 32 * 1024); },
         .failures = {"\\disp.bm2|{root}/game/disp.bm2: No space left on device",
                      "\\hlthbar.bm2|{root}/game/hlthbar.bm2: No space left on device",
                      "\\prizes.bm2|{root}/game/prizes.bm2: No space left on device",
                      "\\rocket.bm2|{root}/game/Rocket.BM2: No space left on device"},
         .fault = true,
         .cause = addons::Cause::NoSpace},
    };
    for (const InstallCase& c : cases)
        SUBCASE(c.name) {
            runInstall(c);
        }
}

TEST_CASE("uninstall while something goes wrong") {
    std::vector<std::string> all;
    for (const auto& m : addons::groupFiles(addons::GroupId::SquadAddons))
        all.emplace_back(m.target);
    const auto every = [&](const std::string& reason) {
        std::vector<std::string> out;
        out.reserve(all.size());
        for (const std::string& literal : all)
            out.push_back(literal + '|' += reason);
        return out;
    };
    // Each file refused by its own name, as it is spelt on disk.
    const auto own = [&](const std::string& reason) {
        std::vector<std::string> out;
        out.reserve(all.size());
        for (const std::string& literal : all) {
            std::string row = literal + "|{root}/game/";
            row += literal == "\\rocket.bm2" ? "Rocket.BM2" : literal.substr(1);
            out.push_back(row.append(": ").append(reason));
        }
        return out;
    };
    const std::vector<std::string> allButTwo(all.begin() + 2, all.end());
    const UninstallCase cases[] = {
        {.name = "game file read-only",
         .setup =
             [](Stage& s) { FAULTS_CHECK(chmod(s.area.at("game/flag.bm2").c_str(), 0444) == 0); },
         .failures = {"\\flag.bm2|{root}/game/flag.bm2: the file is read-only"},
         .kept = {"\\flag.bm2"},
         .fault = true},
        // A directory, a dangling link and a link to a directory are no game files: left alone
        // without a word. A link to a file goes, the file it leads to stays.
        {.name = "directory and links at game files' names",
         .setup =
             [](Stage& s) {
                 s.area.remove("game/icons.bm2");
                 s.area.directory("game/icons.bm2");
                 s.area.file("game/icons.bm2/inside", "kept");
                 s.area.remove("game/repel.bm2");
                 s.area.link("game/repel.bm2", "../outside/real.bm2");
                 s.area.remove("game/prizes.bm2");
                 s.area.link("game/prizes.bm2", "nowhere");
                 s.area.remove("game/hlthbar.bm2");
                 s.area.link("game/hlthbar.bm2", "../outside");
             },
         .kept = {"\\hlthbar.bm2", "\\icons.bm2", "\\prizes.bm2"},
         .fault = false},
        {.name = "game directory read-only",
         .setup = unwritableGame,
         .failures = {"\\disp.bm2|{root}/game/disp.bm2: {unwritable}",
                      "\\flag.bm2|{root}/game/flag.bm2: {unwritable}",
                      "\\hlthbar.bm2|{root}/game/hlthbar.bm2: {unwritable}",
                      "\\icons.bm2|{root}/game/icons.bm2: {unwritable}",
                      "\\prizes.bm2|{root}/game/prizes.bm2: {unwritable}",
                      "\\repel.bm2|{root}/game/repel.bm2: {unwritable}",
                      "\\rocket.bm2|{root}/game/Rocket.BM2: {unwritable}",
                      "\\ssshield.bm2|{root}/game/ssshield.bm2: {unwritable}"},
         .kept = all,
         .fault = true},
        // A link goes, never what it leads to: the pack's own file stays.
        {.name = "links into the pack at game files' names",
         .setup = linksIntoPack,
         .fault = false},
        // What is not an ordinary file is no game file: left alone without a word.
        {.name = "a pipe and a device at game files' names",
         .setup =
             [](Stage& s) {
                 s.area.remove("game/icons.bm2");
                 FAULTS_CHECK(mkfifo(s.area.at("game/icons.bm2").c_str(), 0644) == 0);
                 s.area.remove("game/prizes.bm2");
                 FAULTS_CHECK(mknod(s.area.at("game/prizes.bm2").c_str(), S_IFCHR | 0644,
                                    makedev(1, 3)) == 0);
             },
         .kept = {"\\icons.bm2", "\\prizes.bm2"},
         .fault = false},
        {.name = "two case variants of a game file",
         .setup =
             [](Stage& s) {
                 s.area.file("game/DISP.BM2", "another spelling");
                 // Each spelling is that name to the game: none may stay.
                 s.afterwards = [](Expected& expected) {
                     expected.removed("game/DISP.BM2");
                     expected.removed("game/disp.bm2");
                 };
             },
         .fault = true},
        // One name is never left half removed: a read-only spelling refuses the delete of all.
        {.name = "a writable and a read-only case variant of a game file",
         .setup = [](Stage& s) { s.area.file("game/DISP.BM2", "another spelling", 0444); },
         .failures = {"\\disp.bm2|{root}/game/DISP.BM2: the file is read-only"},
         .kept = {"\\disp.bm2"},
         .fault = true},
        // A link goes, never what it leads to: the file of a directory that differs from the
        // game directory only in letter case, or another file of the game directory itself.
        {.name = "a link into a case twin of the game directory",
         .setup =
             [](Stage& s) {
                 s.area.directory("Game");
                 s.area.file("Game/flag.bm2", "the twin directory's own");
                 s.area.remove("game/flag.bm2");
                 s.area.link("game/flag.bm2", "../Game/flag.bm2");
             },
         .fault = true},
        {.name = "a link to another file of the game directory",
         .setup =
             [](Stage& s) {
                 s.area.file("game/readme.txt", "the player's own");
                 s.area.remove("game/flag.bm2");
                 s.area.link("game/flag.bm2", "readme.txt");
             },
         .fault = false},
        // An uninstall sweeps too.
        {.name = "a temporary file a killed run left",
         .setup =
             [](Stage& s) {
                 abandoned(s.area, "game/" + ourTemporary);
                 s.afterwards = [](Expected& expected) {
                     expected.removed("game/" + ourTemporary);
                 };
             },
         .fault = true},
        // Hidden and system files are absent to the game's look for a file, as Wine keeps them.
        {.name = "Wine's hidden and system game files",
         .setup =
             [](Stage& s) {
                 // As Wine keeps them: the attribute bits in hexadecimal, hidden 2, system 4.
                 for (const auto& [file, bits] :
                      {std::pair{"game/disp.bm2", "0x2"}, {"game/flag.bm2", "0x4"}})
                     if (auto refused = attribute(s.area.at(file), "user.DOSATTRIB", bits))
                         return s.skip(*refused);
             },
         .kept = {"\\disp.bm2", "\\flag.bm2"},
         .fault = false},
        {.name = "game file immutable",
         .setup =
             [](Stage& s) {
                 if (auto refused = s.flags.add(s.area.at("game/flag.bm2"), FS_IMMUTABLE_FL))
                     s.skip(*refused);
             },
         .failures = {"\\flag.bm2|{root}/game/flag.bm2: the file is read-only"},
         .kept = {"\\flag.bm2"},
         .fault = true},
        {.name = "game directory append-only",
         .setup = appendOnlyGame,
         .failures = own("Operation not permitted"),
         .kept = all,
         .fault = true},
        // Test, delete, test, delete, test: gone. The third delete fails; from then on nothing
        // is found where the game directory was.
        {.name = "game directory vanishes after the fifth step",
         .vanishesAfter = 5,
         .failures = {"\\hlthbar.bm2|{root}/game: No such file or directory"},
         .kept = allButTwo,
         .fault = true},
        // The look-alike of "rocket.bm2" is the player's own and stays.
        {.name = "look-alike letters in game files' names",
         .setup =
             [](Stage& s) {
                 s.area.remove("game/Rocket.BM2");
                 s.area.file("game/" + kelvinRocket, "a player's own, KELVIN SIGN");
             },
         .fault = true},
        {.name = "game directory missing", .game = "{root}/nogame", .kept = all, .fault = true},
        {.name = "game directory is a file",
         .game = "{root}/game/subspace.exe",
         .kept = all,
         .fault = true},
        {.name = "drive letter without mapping",
         .game = "Q:\\SubSpace",
         .action = "check",
         .failures = every("drive Q: has no mapping in the Wine prefix {root}/prefix"),
         .kept = all,
         .fault = true},
    };
    for (const UninstallCase& c : cases)
        SUBCASE(c.name) {
            runUninstall(c);
        }
}

// What a player may type as the game directory, installed and then uninstalled again with the
// squad add-ons. Either every file lands where the text leads and goes again, or every file is
// reported with the reason, and the test area is left as it was.
TEST_CASE("game-directory texts") {
    const std::string unmapped = "drive Q: has no mapping in the Wine prefix {root}/prefix";
    const std::string tooLong = "the path is longer than 4095 bytes";
    const std::string nameTooLong = "a name in the path is longer than 255 bytes";
    const TextCase cases[] = {
        {.name = "empty", .game = "", .lands = "/"},
        {.name = "a separator alone", .game = "\\", .lands = "/"},
        {.name = "the initial prompt",
         .game = "Your Subspace Path . .",
         .reason = "{root}/Your Subspace Path . .: No such file or directory"},
        {.name = "only blanks", .game = "   ", .reason = "{root}/   : No such file or directory"},
        {.name = "trailing blanks",
         .game = "{root}/game  ",
         .reason = "{root}/game  : No such file or directory"},
        {.name = "leading blanks",
         .game = "  {root}/game",
         .reason = "{root}/  : No such file or directory"},
        {.name = "trailing backslash", .game = "{root}/game\\", .lands = "game"},
        {.name = "trailing slash", .game = "{root}/game/", .lands = "game"},
        {.name = "trailing double backslash", .game = "{root}/game\\\\", .lands = "game"},
        {.name = "backslashes and slashes mixed",
         .game = "{winroot}\\game/Sub\\deep/",
         .lands = "game/Sub/deep"},
        {.name = "dot-dot inside the area", .game = "{root}/pack/..\\game", .lands = "game"},
        {.name = "dot-dot above the working directory",
         .game = "..\\{base}\\game",
         .lands = "game"},
        {.name = "relative to the working directory", .game = "game\\Sub", .lands = "game/Sub"},
        {.name = "other letter case than on disk",
         .game = "{root}/GAME\\sub\\DEEP",
         .lands = "game/Sub/deep"},
        {.name = "drive letter",
         .game = "C:\\Games\\SubSpace",
         .lands = "prefix/drive_c/Games/SubSpace"},
        {.name = "drive letter, small, no separator, other case",
         .game = "c:games\\SUBSPACE",
         .lands = "prefix/drive_c/Games/SubSpace"},
        {.name = "drive root", .game = "C:\\", .lands = "prefix/drive_c"},
        // ".." at a drive's top stays there, as under Windows, never above drive_c.
        {.name = "dot-dot at a drive's top",
         .game = "C:\\..\\..\\Games\\SubSpace",
         .lands = "prefix/drive_c/Games/SubSpace"},
        {.name = "dot-dot back to a drive's top and past it",
         .game = "C:\\Games\\..\\..\\..",
         .lands = "prefix/drive_c"},
        {.name = "drive letter without mapping",
         .game = "Q:\\Games\\SubSpace",
         .reason = unmapped,
         .checkReason = unmapped},
        {.name = "longer than PATH_MAX",
         .game = "{root}/" + repeated("a/", 2100),
         .reason = tooLong,
         .checkReason = tooLong,
         .noneOnWindows = true},
        {.name = "name longer than NAME_MAX",
         .game = "{root}/" + std::string(300, 'n'),
         .reason = nameTooLong,
         .checkReason = nameTooLong,
         .noneOnWindows = true},
        {.name = "NUL inside",
         .game = std::string("{root}/game\0x", 13),
         .reason = "the path holds a NUL character",
         .checkReason = "the path holds a NUL character"},
        {.name = "accents",
         .game = "{root}/Caf\xc3\xa9 \xc3\x9c"
                 "bung",
         .lands = "Caf\xc3\xa9 \xc3\x9c"
                  "bung"},
        {.name = "accents, other case",
         .game = "{root}/CAF\xc3\x89 \xc3\xbc"
                 "BUNG",
         .lands = "Caf\xc3\xa9 \xc3\x9c"
                  "bung"},
        {.name = "CJK",
         .game = "{root}/\xe6\xb8\xb8\xe6\x88\x8f\\\xe3\x82\xb5\xe3\x83\x96",
         .lands = "\xe6\xb8\xb8\xe6\x88\x8f/\xe3\x82\xb5\xe3\x83\x96"},
        {.name = "not UTF-8", .game = "{root}/\xff\xfe", .lands = "\xff\xfe"},
        // A Latin-1 name, as an older system left it.
        {.name = "not UTF-8, a Latin-1 letter", .game = "{root}/Jeux\xe9", .lands = "Jeux\xe9"},
        // A private character is a character like any other, whatever byte it ends in.
        {.name = "a private character typed, beside the name of its last byte",
         .game = "{root}/g\xee\xbf\xa9",
         .lands = "g\xee\xbf\xa9"},
        // What the Linux program's directory list puts in the path field for a name that is
        // not UTF-8: the byte carried as U+DC00 plus the byte.
        {.name = "the directory list's text of a name not in UTF-8, beside a private character",
         .game = "{root}/g\xed\xb3\xa9",
         .lands = "g\xe9"},
    };
    for (const TextCase& c : cases)
        SUBCASE(c.name) {
            runText(c);
        }
}

TEST_CASE("another program at work in the game directory") {
    SUBCASE("a game file renamed between presses") {
        runRenamedBetweenPresses();
    }
    SUBCASE("the game directory swapped for a link") {
        runSwappedDirectory({nullptr, "a game directory swapped for a link midway is written "
                                      "through the link: Wine renames nothing relative to an "
                                      "opened directory (87, 0xC0000024)"});
    }
    SUBCASE("a run of the Linux program at work beside a held copy") {
        runBesideAnotherRun({});
    }
    SUBCASE("a game file deleted during its copy") {
        runDeletedDuringCopy({});
    }
}

TEST_CASE("presses in turn") {
    runPressedInTurn();
}

TEST_CASE("a copy killed part-way") {
    SUBCASE("on the disk") {
        runKilled(std::nullopt);
    }
    SUBCASE("on exFAT") {
        runKilled(Volume::Kind::ExFat);
    }
}

// Volumes a player's other disks and sticks hold: exFAT and FAT match names regardless of case
// themselves, FAT keeps no modes, NTFS matches case unless mounted not to.
TEST_CASE("game directories on other file systems") {
    for (const Volume::Kind kind : {Volume::Kind::ExFat, Volume::Kind::Fat, Volume::Kind::Ntfs,
                                    Volume::Kind::NtfsMatchingCase})
        SUBCASE(Volume::name(kind)) {
            runVolume(kind, {});
        }
}
