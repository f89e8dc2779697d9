// Install and uninstall over whole add-on groups, on real directories with the real file
// services, while something goes wrong. Each case checks three things: the operation goes on
// with every file the fault does not touch, it names exactly the files it could not handle with
// the system's reason, and every entry of the test area that it did not write on purpose is as
// it was (no game file changed or left half written, no temporary file behind).

#include "addons/catalogue.h"
#include "addons/operations.h"
#include "platform/posixpaths.h"
#include "platform/systemfiles.h"

#include "area.h"
#include "tally.h"

#include <QDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace faults;
namespace addons = quelvara::addons;
namespace platform = quelvara::platform;

namespace {

using addons::Failure;
using addons::Failures;

std::string text(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A table's text with the area filled in: {root} as the system spells it, {winroot} with
// backslashes, {base} the area's own name.
std::string place(const QByteArray& templ, const Area& area) {
    QByteArray out = templ;
    std::string winroot = area.root();
    for (char& c : winroot)
        if (c == '/')
            c = '\\';
    const std::string base = area.root().substr(area.root().rfind('/') + 1);
    out.replace("{root}", area.root().c_str());
    out.replace("{winroot}", winroot.c_str());
    out.replace("{base}", base.c_str());
    return text(out);
}

QString listed(const std::vector<std::string>& items) {
    QStringList out;
    for (const auto& item : items)
        out << QString::fromStdString(item);
    return out.join("\n");
}

std::string line(const Failure& f) {
    switch (f.action) {
    case Failure::Action::Copy:
        return "copy " + f.source + " -> " + f.path + ": " + f.reason;
    case Failure::Action::Check:
        return "check " + f.path + ": " + f.reason;
    case Failure::Action::Delete:
        return "delete " + f.path + ": " + f.reason;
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
    QByteArray reason;
};
std::vector<Expect> expects(const QStringList& table) {
    std::vector<Expect> out;
    for (const QString& row : table) {
        const auto bar = row.indexOf('|');
        out.push_back({row.left(bar).toStdString(), row.mid(bar + 1).toUtf8()});
    }
    return out;
}

std::string gameName(std::string_view literal) {
    return std::string(literal.substr(1));
}

// Forwards to the real services and, right after the n-th call, takes the game directory away
// (moved aside, so that what was in it can still be compared).
class Vanishing final : public addons::FileServices {
public:
    Vanishing(addons::FileServices& real, int after, std::function<void()> vanish)
        : real_(real), after_(after), vanish_(std::move(vanish)) {}
    addons::Error copyFile(const std::string& source, const std::string& target) override {
        auto result = real_.copyFile(source, target);
        counted();
        return result;
    }
    addons::Existence fileExists(const std::string& path) override {
        auto result = real_.fileExists(path);
        counted();
        return result;
    }
    addons::Error deleteFile(const std::string& path) override {
        auto result = real_.deleteFile(path);
        counted();
        return result;
    }

private:
    void counted() {
        if (++calls_ == after_)
            vanish_();
    }
    addons::FileServices& real_;
    int after_;
    std::function<void()> vanish_;
    int calls_ = 0;
};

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
    std::optional<QString> refused;
};

Isolated inside(const std::string& root, const std::function<Failures()>& operation) {
    int channel[2];
    if (pipe(channel) != 0)
        return {{}, QString("no pipe")};
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    const pid_t child = fork();
    if (child < 0)
        return {{}, QString("no child process")};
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
        return {{}, QString::fromStdString(got.substr(1))};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {{}, QString("the child process failed")};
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
    QString why() const { return why_; }
    // The system's word for the refusal.
    QByteArray reason() const {
        return way_ == Way::Mount ? "Read-only file system" : "Permission denied";
    }

private:
    std::string directory_;
    Mount mount_;
    Way way_ = Way::None;
    QString why_;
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

// Squad add-ons whose pack files are big in the full-disk cases; the others are small.
const std::vector<std::string_view> bigOnes = {"\\disp.bm2", "\\hlthbar.bm2", "\\prizes.bm2",
                                               "\\rocket.bm2"};
constexpr std::size_t bigSize = 64 * 1024;
constexpr std::size_t smallDisk = 256 * 1024;

} // namespace

class FaultsTest : public QObject {
    Q_OBJECT
private slots:
    void install_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QByteArray>("game");
        QTest::addColumn<QByteArray>("pack");
        QTest::addColumn<QStringList>("failures");
        QTest::addColumn<bool>("fault");
        const QByteArray game = "{root}/game", pack = "{root}/pack";
        const int squad = 0, banners = 1, sounds = 3;
        const auto every = [](int group, const QString& reason) {
            QStringList out;
            for (const auto& m : addons::groupFiles(groupAt(group).id))
                out << QString::fromStdString(std::string(m.target)) + "|" + reason;
            return out;
        };

        QTest::newRow("pack file missing")
            << squad << "no flag in pack" << game << pack
            << QStringList{"\\flag.bm2|{root}/pack/queladdon/flag.bm2: No such file or directory"}
            << true;
        QTest::newRow("pack files missing, sounds")
            << sounds << "no bomb2, Thrust in pack" << game << pack
            << QStringList{"\\bomb2.wa2|{root}/pack/shipaddon/bomb2.wa2: No such file or directory",
                           "\\Thrust.wa2|{root}/pack/shipaddon/Thrust.wa2: No such file or "
                           "directory"}
            << true;
        QTest::newRow("pack folder missing")
            << banners << "no banner folder" << game << pack
            << every(banners, "{root}/pack/banner: No such file or directory") << true;
        QTest::newRow("pack folder is a file")
            << squad << "pack folder is a file" << game << pack
            << every(squad, "{root}/pack/queladdon: Not a directory") << true;
        QTest::newRow("whole pack missing")
            << squad << "" << game << QByteArray("{root}/nopack")
            << every(squad, "{root}/nopack: No such file or directory") << true;
        QTest::newRow("game directory missing")
            << squad << "" << QByteArray("{root}/nogame") << pack
            << every(squad, "{root}/nogame: No such file or directory") << true;
        QTest::newRow("game directory is a file")
            << squad << "" << QByteArray("{root}/game/subspace.exe") << pack
            << every(squad, "{root}/game/subspace.exe: Not a directory") << true;
        // Read as a mount: an older file is refused by its own name, a new one by the directory.
        QTest::newRow("game directory read-only")
            << squad << "read-only game directory" << game << pack
            << QStringList{"\\disp.bm2|{root}/game/disp.bm2: {unwritable}",
                           "\\flag.bm2|{root}/game/flag.bm2: {unwritable}",
                           "\\hlthbar.bm2|{root}/game: {unwritable}",
                           "\\icons.bm2|{root}/game: {unwritable}",
                           "\\prizes.bm2|{root}/game: {unwritable}",
                           "\\repel.bm2|{root}/game: {unwritable}",
                           "\\rocket.bm2|{root}/game/Rocket.BM2: {unwritable}",
                           "\\ssshield.bm2|{root}/game: {unwritable}"}
            << true;
        QTest::newRow("game files read-only")
            << squad << "read-only game files" << game << pack
            << QStringList{"\\flag.bm2|{root}/game/flag.bm2: the file is read-only",
                           "\\rocket.bm2|{root}/game/Rocket.BM2: the file is read-only"}
            << true;
        QTest::newRow("directory at a game file's name")
            << squad << "directory at target" << game << pack
            << QStringList{"\\icons.bm2|{root}/game/icons.bm2: Is a directory"} << true;
        // Not a fault: links at the targets' names give way to the new files.
        QTest::newRow("links at game files' names")
            << squad << "links at targets" << game << pack << QStringList() << false;
        QTest::newRow("game directory vanishes after the fifth file")
            << squad << "vanishes" << game << pack
            << QStringList{"\\repel.bm2|{root}/game: No such file or directory",
                           "\\rocket.bm2|{root}/game: No such file or directory",
                           "\\ssshield.bm2|{root}/game: No such file or directory"}
            << true;
        QTest::newRow("disk full")
            << squad << "disk full" << game << pack
            << QStringList{"\\disp.bm2|{root}/game/disp.bm2: No space left on device",
                           "\\flag.bm2|{root}/game/flag.bm2: No space left on device",
                           "\\hlthbar.bm2|{root}/game/hlthbar.bm2: No space left on device",
                           "\\icons.bm2|{root}/game/icons.bm2: No space left on device",
                           "\\prizes.bm2|{root}/game/prizes.bm2: No space left on device",
                           "\\repel.bm2|{root}/game/repel.bm2: No space left on device",
                           "\\rocket.bm2|{root}/game/Rocket.BM2: No space left on device",
                           "\\ssshield.bm2|{root}/game/ssshield.bm2: No space left on device"}
            << true;
        // Room for the small files only: the big ones break off part-way.
        QTest::newRow("disk nearly full")
            << squad << "disk nearly full" << game << pack
            << QStringList{"\\disp.bm2|{root}/game/disp.bm2: No space left on device",
                           "\\hlthbar.bm2|{root}/game/hlthbar.bm2: No space left on device",
                           "\\prizes.bm2|{root}/game/prizes.bm2: No space left on device",
                           "\\rocket.bm2|{root}/game/Rocket.BM2: No space left on device"}
            << true;
    }

    void install() {
        QFETCH(int, group);
        QFETCH(QString, setup);
        QFETCH(QByteArray, game);
        QFETCH(QByteArray, pack);
        QFETCH(QStringList, failures);
        QFETCH(bool, fault);
        Counted counted(QString("install, ") + QTest::currentDataTag(), fault);
        const bool disk = setup.startsWith("disk");

        const Area area;
        area.pack(disk ? bigOnes : std::vector<std::string_view>{}, bigSize);
        area.directory("game");
        Mount small;
        if (disk) {
            if (geteuid() != 0)
                FAULTS_SKIP(counted, "a full disk needs a small tmpfs, which only the "
                                     "administrator may mount");
            if (auto refused = small.tmpfs(area.at("game"), smallDisk))
                FAULTS_SKIP(counted,
                            "a full disk needs a small tmpfs: " + QString::fromStdString(*refused));
        }
        oldGame(area);
        if (setup == "no flag in pack")
            area.remove("pack/queladdon/flag.bm2");
        if (setup == "no bomb2, Thrust in pack") {
            area.remove("pack/shipaddon/bomb2.wa2");
            area.remove("pack/shipaddon/Thrust.wa2");
        }
        if (setup == "no banner folder")
            area.remove("pack/banner");
        if (setup == "pack folder is a file") {
            area.remove("pack/queladdon");
            area.file("pack/queladdon", "not a folder");
        }
        if (setup == "read-only game files") {
            QCOMPARE(chmod(area.at("game/flag.bm2").c_str(), 0444), 0);
            QCOMPARE(chmod(area.at("game/Rocket.BM2").c_str(), 0444), 0);
        }
        if (setup == "directory at target") {
            area.directory("game/icons.bm2");
            area.file("game/icons.bm2/inside", "kept");
        }
        if (setup == "links at targets") {
            area.link("game/repel.bm2", "../outside/real.bm2");
            area.link("game/prizes.bm2", "nowhere");
            area.link("game/hlthbar.bm2", "../outside");
        }
        if (setup == "disk full")
            fill(area.at("game"), 0);
        if (setup == "disk nearly full")
            fill(area.at("game"), 32 * 1024);
        std::optional<Unwritable> unwritable;
        if (setup == "read-only game directory") {
            unwritable.emplace(area.at("game"));
            if (unwritable->way() == Unwritable::Way::None)
                FAULTS_SKIP(counted, unwritable->why());
            // Without a mount the directory refuses every new file, older ones included.
            if (unwritable->way() == Unwritable::Way::Mode)
                for (QString& f : failures)
                    f = f.left(f.indexOf('|')) + "|{root}/game: {unwritable}";
        }
        const Snapshot before = snapshot(area.root());

        platform::SystemFileServices real({area.root(), area.at("prefix")});
        Vanishing vanishing(real, 5, [&] {
            QCOMPARE(std::rename(area.at("game").c_str(), area.at("gone").c_str()), 0);
        });
        addons::FileServices& files =
            setup == "vanishes" ? static_cast<addons::FileServices&>(vanishing) : real;
        const std::string gameText = place(game, area), packText = place(pack, area);
        const Failures got =
            addons::install(groupAt(group), everything(), at(gameText, packText), files);
        tally().failures += static_cast<int>(got.size());

        std::vector<std::string> wanted;
        std::set<std::string> failed;
        for (const Expect& e : expects(failures)) {
            failed.insert(e.literal);
            QByteArray reason = e.reason;
            if (unwritable)
                reason.replace("{unwritable}", unwritable->reason());
            std::string source;
            for (const auto& m : addons::groupFiles(groupAt(group).id))
                if (m.target == e.literal)
                    source = std::string(m.source);
            wanted.push_back("copy " + packText + source + " -> " + gameText + e.literal + ": " +
                             place(reason, area));
        }
        Expected expected(before);
        const std::string landed = setup == "vanishes" ? "gone" : "game";
        if (setup == "vanishes")
            expected.move("game", "gone");
        for (const auto& m : addons::groupFiles(groupAt(group).id))
            if (!failed.count(std::string(m.target)))
                expected.written(expected.landing(landed, gameName(m.target)),
                                 packContent(m.source, disk && std::count(bigOnes.begin(),
                                                                          bigOnes.end(), m.target)
                                                           ? bigSize
                                                           : 0));
        const Damage damage = compare(expected, snapshot(area.root()));
        unwritable.reset();
        tally().lost += damage.lost;
        tally().stray += damage.stray;

        QCOMPARE(listed(damage.lines), QString());
        QCOMPARE(listed(lines(got)), listed(wanted));
        counted.passed();
    }

    void uninstall_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QByteArray>("game");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("failures");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<bool>("fault");
        const QByteArray game = "{root}/game";
        QStringList all;
        for (const auto& m : addons::groupFiles(addons::GroupId::SquadAddons))
            all << QString::fromStdString(std::string(m.target));
        const auto every = [&](const QString& reason) {
            QStringList out;
            for (const QString& literal : all)
                out << literal + "|" + reason;
            return out;
        };

        QTest::newRow("game file read-only")
            << "read-only game file" << game << "delete"
            << QStringList{"\\flag.bm2|{root}/game/flag.bm2: the file is read-only"}
            << QStringList{"\\flag.bm2"} << true;
        // A directory, a dangling link and a link to a directory are no game files: left alone
        // without a word. A link to a file goes, the file it leads to stays.
        QTest::newRow("directory and links at game files' names")
            << "directory and links" << game << "delete" << QStringList()
            << QStringList{"\\hlthbar.bm2", "\\icons.bm2", "\\prizes.bm2"} << false;
        QTest::newRow("game directory read-only")
            << "read-only game directory" << game << "delete"
            << QStringList{"\\disp.bm2|{root}/game/disp.bm2: {unwritable}",
                           "\\flag.bm2|{root}/game/flag.bm2: {unwritable}",
                           "\\hlthbar.bm2|{root}/game/hlthbar.bm2: {unwritable}",
                           "\\icons.bm2|{root}/game/icons.bm2: {unwritable}",
                           "\\prizes.bm2|{root}/game/prizes.bm2: {unwritable}",
                           "\\repel.bm2|{root}/game/repel.bm2: {unwritable}",
                           "\\rocket.bm2|{root}/game/Rocket.BM2: {unwritable}",
                           "\\ssshield.bm2|{root}/game/ssshield.bm2: {unwritable}"}
            << all << true;
        // Test, delete, test, delete, test: gone. The third delete fails; from then on nothing
        // is found where the game directory was.
        QTest::newRow("game directory vanishes after the fifth step")
            << "vanishes" << game << "delete"
            << QStringList{"\\hlthbar.bm2|{root}/game: No such file or directory"} << all.mid(2)
            << true;
        QTest::newRow("game directory missing")
            << "" << QByteArray("{root}/nogame") << "delete" << QStringList() << all << true;
        QTest::newRow("game directory is a file") << "" << QByteArray("{root}/game/subspace.exe")
                                                  << "delete" << QStringList() << all << true;
        QTest::newRow("drive letter without mapping")
            << "" << QByteArray("Q:\\SubSpace") << "check"
            << every("drive Q: has no mapping in the Wine prefix {root}/prefix") << all << true;
    }

    void uninstall() {
        QFETCH(QString, setup);
        QFETCH(QByteArray, game);
        QFETCH(QString, action);
        QFETCH(QStringList, failures);
        QFETCH(QStringList, kept);
        QFETCH(bool, fault);
        Counted counted(QString("uninstall, ") + QTest::currentDataTag(), fault);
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
        if (setup == "read-only game file")
            QCOMPARE(chmod(area.at("game/flag.bm2").c_str(), 0444), 0);
        if (setup == "directory and links") {
            area.remove("game/icons.bm2");
            area.directory("game/icons.bm2");
            area.file("game/icons.bm2/inside", "kept");
            area.remove("game/repel.bm2");
            area.link("game/repel.bm2", "../outside/real.bm2");
            area.remove("game/prizes.bm2");
            area.link("game/prizes.bm2", "nowhere");
            area.remove("game/hlthbar.bm2");
            area.link("game/hlthbar.bm2", "../outside");
        }
        std::optional<Unwritable> unwritable;
        if (setup == "read-only game directory") {
            unwritable.emplace(area.at("game"));
            if (unwritable->way() == Unwritable::Way::None)
                FAULTS_SKIP(counted, unwritable->why());
        }
        const Snapshot before = snapshot(area.root());

        platform::SystemFileServices real({area.root(), area.at("prefix")});
        Vanishing vanishing(real, 5, [&] {
            QCOMPARE(std::rename(area.at("game").c_str(), area.at("gone").c_str()), 0);
        });
        addons::FileServices& files =
            setup == "vanishes" ? static_cast<addons::FileServices&>(vanishing) : real;
        const std::string gameText = place(game, area);
        const Failures got =
            addons::uninstall(squad, everything(), at(gameText, area.at("pack")), files);
        tally().failures += static_cast<int>(got.size());

        std::vector<std::string> wanted;
        for (const Expect& e : expects(failures)) {
            QByteArray reason = e.reason;
            if (unwritable)
                reason.replace("{unwritable}", unwritable->reason());
            wanted.push_back(action.toStdString() + " " + gameText + e.literal + ": " +
                             place(reason, area));
        }
        Expected expected(before);
        const std::string landed = setup == "vanishes" ? "gone" : "game";
        if (setup == "vanishes")
            expected.move("game", "gone");
        for (const auto& m : addons::groupFiles(squad.id))
            if (!kept.contains(QString::fromStdString(std::string(m.target))))
                expected.removed(expected.landing(landed, gameName(m.target)));
        const Damage damage = compare(expected, snapshot(area.root()));
        unwritable.reset();
        tally().lost += damage.lost;
        tally().stray += damage.stray;

        QCOMPARE(listed(damage.lines), QString());
        QCOMPARE(listed(lines(got)), listed(wanted));
        counted.passed();
    }

    // What a player may type as the game directory, installed and then uninstalled again with
    // the squad add-ons. Either every file lands where the text leads and goes again, or every
    // file is reported with the reason, and the test area is left as it was.
    void gameDirectoryTexts_data() {
        QTest::addColumn<QByteArray>("game");
        QTest::addColumn<QByteArray>("lands");  // where the files land; "/" the top of the system
        QTest::addColumn<QByteArray>("reason"); // why each copy failed
        QTest::addColumn<QByteArray>("checkReason"); // why each test failed, on uninstall
        const QByteArray none;
        const QByteArray unmapped = "drive Q: has no mapping in the Wine prefix {root}/prefix";
        const QByteArray tooLong = "the path is longer than 4095 bytes";

        QTest::newRow("empty") << QByteArray("") << QByteArray("/") << none << none;
        QTest::newRow("a separator alone") << QByteArray("\\") << QByteArray("/") << none << none;
        QTest::newRow("the initial prompt")
            << QByteArray("Your Subspace Path . .") << QByteArray()
            << QByteArray("{root}/Your Subspace Path . .: No such file or directory") << none;
        QTest::newRow("only blanks") << QByteArray("   ") << QByteArray()
                                     << QByteArray("{root}/   : No such file or directory") << none;
        QTest::newRow("trailing blanks")
            << QByteArray("{root}/game  ") << QByteArray()
            << QByteArray("{root}/game  : No such file or directory") << none;
        QTest::newRow("leading blanks")
            << QByteArray("  {root}/game") << QByteArray()
            << QByteArray("{root}/  : No such file or directory") << none;
        QTest::newRow("trailing backslash")
            << QByteArray("{root}/game\\") << QByteArray("game") << none << none;
        QTest::newRow("trailing slash")
            << QByteArray("{root}/game/") << QByteArray("game") << none << none;
        QTest::newRow("trailing double backslash")
            << QByteArray("{root}/game\\\\") << QByteArray("game") << none << none;
        QTest::newRow("backslashes and slashes mixed")
            << QByteArray("{winroot}\\game/Sub\\deep/") << QByteArray("game/Sub/deep") << none
            << none;
        QTest::newRow("dot-dot inside the area")
            << QByteArray("{root}/pack/..\\game") << QByteArray("game") << none << none;
        QTest::newRow("dot-dot above the working directory")
            << QByteArray("..\\{base}\\game") << QByteArray("game") << none << none;
        QTest::newRow("relative to the working directory")
            << QByteArray("game\\Sub") << QByteArray("game/Sub") << none << none;
        QTest::newRow("other letter case than on disk")
            << QByteArray("{root}/GAME\\sub\\DEEP") << QByteArray("game/Sub/deep") << none << none;
        QTest::newRow("drive letter")
            << QByteArray("C:\\Games\\SubSpace") << QByteArray("prefix/drive_c/Games/SubSpace")
            << none << none;
        QTest::newRow("drive letter, small, no separator, other case")
            << QByteArray("c:games\\SUBSPACE") << QByteArray("prefix/drive_c/Games/SubSpace")
            << none << none;
        QTest::newRow("drive root")
            << QByteArray("C:\\") << QByteArray("prefix/drive_c") << none << none;
        QTest::newRow("drive letter without mapping")
            << QByteArray("Q:\\Games\\SubSpace") << QByteArray() << unmapped << unmapped;
        QTest::newRow("longer than PATH_MAX")
            << "{root}/" + QByteArray("a/").repeated(2100) << QByteArray() << tooLong << tooLong;
        QTest::newRow("name longer than NAME_MAX")
            << "{root}/" + QByteArray(300, 'n') << QByteArray()
            << QByteArray("a name in the path is longer than 255 bytes")
            << QByteArray("a name in the path is longer than 255 bytes");
        QTest::newRow("NUL inside") << QByteArray("{root}/game\0x", 13) << QByteArray()
                                    << QByteArray("the path holds a NUL character")
                                    << QByteArray("the path holds a NUL character");
        QTest::newRow("accents") << QByteArray("{root}/Caf\xc3\xa9 \xc3\x9c"
                                               "bung")
                                 << QByteArray("Caf\xc3\xa9 \xc3\x9c"
                                               "bung")
                                 << none << none;
        QTest::newRow("accents, other case") << QByteArray("{root}/CAF\xc3\x89 \xc3\xbc"
                                                           "BUNG")
                                             << QByteArray("Caf\xc3\xa9 \xc3\x9c"
                                                           "bung")
                                             << none << none;
        QTest::newRow("CJK") << QByteArray(
                                    "{root}/\xe6\xb8\xb8\xe6\x88\x8f\\\xe3\x82\xb5\xe3\x83\x96")
                             << QByteArray("\xe6\xb8\xb8\xe6\x88\x8f/\xe3\x82\xb5\xe3\x83\x96")
                             << none << none;
        QTest::newRow("not UTF-8")
            << QByteArray("{root}/\xff\xfe") << QByteArray("\xff\xfe") << none << none;
    }

    void gameDirectoryTexts() {
        QFETCH(QByteArray, game);
        QFETCH(QByteArray, lands);
        QFETCH(QByteArray, reason);
        QFETCH(QByteArray, checkReason);
        Counted counted(QString("game-directory text, ") + QTest::currentDataTag(),
                        !reason.isEmpty());
        const auto& squad = addons::group(addons::GroupId::SquadAddons);

        const Area area;
        area.pack();
        winePrefix(area);
        area.file("game/subspace.exe", "the game itself", 0755);
        area.directory("game/Sub/deep");
        area.directory("Caf\xc3\xa9 \xc3\x9c"
                       "bung");
        area.directory("\xe6\xb8\xb8\xe6\x88\x8f/\xe3\x82\xb5\xe3\x83\x96");
        area.directory("\xff\xfe");
        // Relative texts resolve against the working directory: keep it inside the area too.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(area.root())));
        struct Back {
            QString to;
            ~Back() { QDir::setCurrent(to); }
        } back{previous};
        const Snapshot before = snapshot(area.root());
        const std::string gameText = place(game, area);
        const bool top = lands == "/";
        const std::string landed = top ? std::string() : text(lands);

        struct Run {
            std::vector<std::string> lines;
            std::vector<std::string> outside; // what the fence refused
            std::optional<QString> refused;   // why the run could not be made
        };
        const auto run = [&](bool installing) {
            if (top) {
                // The top of the file system: only inside a child whose top is the area.
                Isolated isolated = inside(area.root(), [&] {
                    platform::SystemFileServices files({"/", "/prefix"});
                    const auto where = at(gameText, "/pack");
                    return installing ? addons::install(squad, everything(), where, files)
                                      : addons::uninstall(squad, everything(), where, files);
                });
                return Run{std::move(isolated.lines), {}, isolated.refused};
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
        if (installed.refused)
            FAULTS_SKIP(counted,
                        "the top of the file system is tried in a chroot: " + *installed.refused);
        tally().failures += static_cast<int>(installed.lines.size());
        std::vector<std::string> wanted;
        Expected expected(before);
        for (const auto& m : addons::groupFiles(squad.id)) {
            if (reason.isEmpty())
                expected.written(expected.landing(landed, gameName(m.target)),
                                 packContent(m.source));
            else
                wanted.push_back("copy " + area.at("pack") + std::string(m.source) + " -> " +
                                 gameText + std::string(m.target) + ": " + place(reason, area));
        }
        Damage damage = compare(expected, snapshot(area.root()));
        tally().lost += damage.lost;
        tally().stray += damage.stray;
        QCOMPARE(listed(installed.outside), QString());
        QCOMPARE(listed(damage.lines), QString());
        QCOMPARE(listed(installed.lines), listed(wanted));

        // Uninstall: the area as it was before the install.
        const Run removed = run(false);
        QVERIFY(!removed.refused);
        tally().failures += static_cast<int>(removed.lines.size());
        wanted.clear();
        if (!checkReason.isEmpty())
            for (const auto& m : addons::groupFiles(squad.id))
                wanted.push_back("check " + gameText + std::string(m.target) + ": " +
                                 place(checkReason, area));
        damage = compare(Expected(before), snapshot(area.root()));
        tally().lost += damage.lost;
        tally().stray += damage.stray;
        QCOMPARE(listed(removed.outside), QString());
        QCOMPARE(listed(damage.lines), QString());
        QCOMPARE(listed(removed.lines), listed(wanted));
        counted.passed();
    }
};

QObject* makeFaultsTest() {
    return new FaultsTest;
}

#include "test_faults.moc"
