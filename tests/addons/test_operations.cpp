// Install and uninstall against a recording stand-in for the file services: what is touched,
// in which order, with which path texts, and how often the locations are read.

#include "addons/operations.h"

#include <QTest>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace quelvara::addons;

namespace {

struct Recorder final : FileServices {
    std::vector<std::string> calls;
    std::set<std::string> present;           // paths that the existence test finds
    std::map<std::string, std::string> fail; // path -> reason, for any service on it

    Error copyFile(const std::string& source, const std::string& target) override {
        calls.push_back("copy " + source + " -> " + target);
        if (auto it = fail.find(target); it != fail.end())
            return it->second;
        return std::nullopt;
    }
    Existence fileExists(const std::string& path) override {
        calls.push_back("exists " + path);
        if (auto it = fail.find(path); it != fail.end())
            return {false, it->second};
        return {present.count(path) > 0, std::nullopt};
    }
    Error deleteFile(const std::string& path) override {
        calls.push_back("delete " + path);
        if (auto it = fail.find("delete " + path); it != fail.end())
            return it->second;
        return std::nullopt;
    }
};

Selection ticked(std::set<std::size_t> indices) {
    return [indices](std::size_t i) { return indices.count(i) ? Tick::Ticked : Tick::Unticked; };
}

Selection all(Tick tick) {
    return [tick](std::size_t) { return tick; };
}

Locations at(std::string game, std::string pack) {
    return {[game] { return game; }, [pack] { return pack; }};
}

std::vector<std::string> expectedCopies(const AddonGroup& g, const std::set<std::size_t>& ticks,
                                        const std::string& game, const std::string& pack) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < g.options.size(); ++i)
        if (ticks.count(i))
            for (const auto& m : g.options[i].files)
                out.push_back("copy " + pack + std::string(m.source) + " -> " + game +
                              std::string(m.target));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(GroupId)
using Indices = std::set<std::size_t>;
Q_DECLARE_METATYPE(Indices)

class OperationsTest : public QObject {
    Q_OBJECT
private slots:
    // The literals that are easiest to "correct" by mistake.
    void catalogueKeepsItsOddLiterals() {
        const auto& sounds = group(GroupId::ThemedSounds);
        const auto& banners = group(GroupId::SquadBanners);
        const auto& squad = group(GroupId::SquadAddons);
        const auto& graphics = group(GroupId::ThemedGraphics);
        QCOMPARE(sounds.options[8].caption, std::string_view("Walls "));
        QCOMPARE(banners.options[3].caption, std::string_view("Turrer Banner -II-"));
        QCOMPARE(squad.options[0].files[0].source, std::string_view("\\queladdon\\Disp.bm2"));
        QCOMPARE(squad.options[0].files[0].target, std::string_view("\\disp.bm2"));
        QCOMPARE(squad.options[4].files[0].target, std::string_view("\\prizes.bm2"));
        QCOMPARE(graphics.options[3].files[0].target, std::string_view("\\Prizes.bm2"));
        QCOMPARE(graphics.options[0].files.size(), std::size_t(9));
        QCOMPARE(graphics.options[0].files[8].target, std::string_view("\\ships.bm2"));
        QCOMPARE(installCaption, std::string_view("Q[  Install  ]Q"));
        QCOMPARE(uninstallCaption, std::string_view("Q[  UnInstall  ]Q"));
    }

    void installCopiesTickedOptionsInOrder_data() {
        QTest::addColumn<GroupId>("id");
        QTest::addColumn<Indices>("ticks");
        QTest::addColumn<int>("copies");
        QTest::newRow("every sound")
            << GroupId::ThemedSounds << Indices{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << 26;
        QTest::newRow("ships and health bar") << GroupId::ThemedGraphics << Indices{5, 0} << 10;
        QTest::newRow("every squad add-on")
            << GroupId::SquadAddons << Indices{0, 1, 2, 3, 4, 5, 6, 7} << 8;
        QTest::newRow("last banner only") << GroupId::SquadBanners << Indices{3} << 1;
        QTest::newRow("nothing ticked") << GroupId::ThemedSounds << Indices{} << 0;
    }
    void installCopiesTickedOptionsInOrder() {
        QFETCH(GroupId, id);
        QFETCH(Indices, ticks);
        QFETCH(int, copies);
        Recorder files;
        const auto failures = install(group(id), ticked(ticks), at("/game", "/pack"), files);
        QVERIFY(failures.empty());
        QCOMPARE(files.calls, expectedCopies(group(id), ticks, "/game", "/pack"));
        QCOMPARE(int(files.calls.size()), copies);
    }

    void soundsStartWithBombsAndEndWithThrust() {
        Recorder files;
        install(group(GroupId::ThemedSounds), all(Tick::Ticked), at("G", "P"), files);
        QCOMPARE(files.calls.front(), std::string("copy P\\shipaddon\\bomb1.wa2 -> G\\bomb1.wa2"));
        QCOMPARE(files.calls.back(), std::string("copy P\\shipaddon\\Thrust.wa2 -> G\\Thrust.wa2"));
    }

    void onlyTheTickedStateCounts_data() {
        QTest::addColumn<Tick>("tick");
        QTest::newRow("unticked") << Tick::Unticked;
        QTest::newRow("greyed") << Tick::Greyed;
    }
    void onlyTheTickedStateCounts() {
        QFETCH(Tick, tick);
        for (const auto& g : catalogue) {
            Recorder files;
            files.present.insert("G\\disp.bm2");
            QVERIFY(install(g, all(tick), at("G", "P"), files).empty());
            QVERIFY(uninstall(g, all(tick), at("G", "P"), files).empty());
            QVERIFY(files.calls.empty());
        }
    }

    // Base and literal are joined as they are: nothing added, trimmed or folded.
    void pathTextsAreJoinedUnchanged_data() {
        QTest::addColumn<QString>("game");
        QTest::addColumn<QString>("target");
        QTest::newRow("drive root") << "C:\\"
                                    << "C:\\\\disp.bm2";
        QTest::newRow("prompt") << "Your Subspace Path . ."
                                << "Your Subspace Path . .\\disp.bm2";
        QTest::newRow("empty") << ""
                               << "\\disp.bm2";
        QTest::newRow("trailing blank") << "/games/ss "
                                        << "/games/ss \\disp.bm2";
        QTest::newRow("forward slash end") << "/games/"
                                           << "/games/\\disp.bm2";
    }
    void pathTextsAreJoinedUnchanged() {
        QFETCH(QString, game);
        QFETCH(QString, target);
        Recorder files;
        install(group(GroupId::SquadAddons), ticked({0}), at(game.toStdString(), "Z:\\"), files);
        QCOMPARE(files.calls, std::vector<std::string>{"copy Z:\\\\queladdon\\Disp.bm2 -> " +
                                                       target.toStdString()});
    }

    // Each option's tick is read once, just before it is handled; the directories are read for
    // every path built on them.
    void readsEachValueWhenItIsUsed() {
        std::vector<std::size_t> tickReads;
        int gameReads = 0, packReads = 0;
        const Selection ticks = [&](std::size_t i) {
            tickReads.push_back(i);
            return i == 0 || i == 10 ? Tick::Ticked : Tick::Unticked;
        };
        const Locations where{[&] {
                                  ++gameReads;
                                  return std::string("G");
                              },
                              [&] {
                                  ++packReads;
                                  return std::string("P");
                              }};
        Recorder files;
        install(group(GroupId::ThemedSounds), ticks, where, files);
        QCOMPARE(tickReads, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(gameReads, 8);
        QCOMPARE(packReads, 8);

        tickReads.clear();
        gameReads = packReads = 0;
        files.present = {"G\\bomb1.wa2", "G\\ebombex.wa2"};
        uninstall(group(GroupId::ThemedSounds), ticks, where, files);
        QCOMPARE(int(tickReads.size()), 12);
        QCOMPARE(gameReads, 8 + 2); // every test, and once more for each of the two deletes
        QCOMPARE(packReads, 0);
    }

    void uninstallDeletesWhatExistsOnly() {
        Recorder files;
        files.present = {"G\\gun2.wa2", "G\\gun4.wa2"};
        QVERIFY(uninstall(group(GroupId::ThemedSounds), ticked({1}), at("G", "P"), files).empty());
        QCOMPARE(files.calls,
                 (std::vector<std::string>{"exists G\\gun1.wa2", "exists G\\gun2.wa2",
                                           "delete G\\gun2.wa2", "exists G\\gun3.wa2",
                                           "exists G\\gun4.wa2", "delete G\\gun4.wa2"}));
    }

    // Uninstalling Mines removes the three files that installing it wrote.
    void minesUninstallRemovesWhatInstallWrote() {
        Recorder files;
        install(group(GroupId::ThemedSounds), ticked({3}), at("G", "P"), files);
        for (const auto& call : files.calls)
            files.present.insert(call.substr(call.find(" -> ") + 4));
        files.calls.clear();
        uninstall(group(GroupId::ThemedSounds), ticked({3}), at("G", "P"), files);
        QCOMPARE(files.calls,
                 (std::vector<std::string>{"exists G\\mine1.wa2", "delete G\\mine1.wa2",
                                           "exists G\\mine2.wa2", "delete G\\mine2.wa2",
                                           "exists G\\mine3.wa2", "delete G\\mine3.wa2"}));
    }

    // A failing file does not stop the others; every failure comes back, in order, with its paths.
    void failuresAreCollectedAndTheRestIsDone() {
        Recorder files;
        files.fail = {{"G\\bomb2.wa2", "read-only"}, {"G\\Thrust.wa2", "disk full"}};
        const auto failures =
            install(group(GroupId::ThemedSounds), all(Tick::Ticked), at("G", "P"), files);
        QCOMPARE(int(files.calls.size()), 26);
        QCOMPARE(int(failures.size()), 2);
        QCOMPARE(failures[0].action, Failure::Action::Copy);
        QCOMPARE(failures[0].source, std::string("P\\shipaddon\\bomb2.wa2"));
        QCOMPARE(failures[0].path, std::string("G\\bomb2.wa2"));
        QCOMPARE(failures[0].reason, std::string("read-only"));
        QCOMPARE(failures[1].path, std::string("G\\Thrust.wa2"));
        QCOMPARE(
            describe(failures[1]),
            std::string("Could not copy P\\shipaddon\\Thrust.wa2 to G\\Thrust.wa2: disk full"));

        Recorder removal;
        removal.present = {"G\\wall.wa2", "G\\Alarm.wa2"};
        removal.fail = {{"G\\warp.wa2", "no access"}, {"delete G\\wall.wa2", "read-only"}};
        const auto lost =
            uninstall(group(GroupId::ThemedSounds), all(Tick::Ticked), at("G", "P"), removal);
        QCOMPARE(int(lost.size()), 2);
        QCOMPARE(lost[0].action, Failure::Action::Check);
        QCOMPARE(lost[1].action, Failure::Action::Delete);
        QVERIFY(std::find(removal.calls.begin(), removal.calls.end(), "delete G\\Alarm.wa2") !=
                removal.calls.end());
    }
};

QTEST_APPLESS_MAIN(OperationsTest)
#include "test_operations.moc"
