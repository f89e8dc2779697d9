// Install and uninstall against the in-memory file services: what is touched, in which order,
// with which path texts, and how often the locations are read.

#include "addons/operations.h"

#include "support/listed.h"
#include "support/memoryfiles.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace quelvara::addons;
using quelvara::testing::listed;
using quelvara::testing::MemoryFileServices;

namespace {

using Indices = std::set<std::size_t>;

Selection ticked(const Indices& indices) {
    return [indices](std::size_t i) { return indices.count(i) ? Tick::Ticked : Tick::Unticked; };
}

Selection all(Tick tick) {
    return [tick](std::size_t) { return tick; };
}

Locations at(const std::string& game, const std::string& pack) {
    return {[game] { return game; }, [pack] { return pack; }};
}

// A game directory and a pack holding every file of the catalogue, each file holding its own
// pack path.
MemoryFileServices packAndGame(const std::string& game, const std::string& pack) {
    MemoryFileServices files;
    files.addDirectory(game);
    for (const auto& g : catalogue)
        for (const auto& option : g.options)
            for (const auto& m : option.files)
                files.addFile(pack + std::string(m.source), pack + std::string(m.source));
    return files;
}

std::vector<std::string> expectedCopies(const AddonGroup& g, const Indices& ticks,
                                        const std::string& game, const std::string& pack) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < g.options.size(); ++i)
        if (ticks.count(i))
            for (const auto& m : g.options[i].files)
                out.push_back("copy " + pack + std::string(m.source) + " " +
                              (game + std::string(m.target)));
    return out;
}

} // namespace

// The literals that are easiest to "correct" by mistake.
TEST_CASE("the catalogue keeps its odd literals") {
    const auto& squad = group(GroupId::SquadAddons);
    const auto& graphics = group(GroupId::ThemedGraphics);
    CHECK(squad.options[0].files[0].source == std::string_view("\\queladdon\\Disp.bm2"));
    CHECK(squad.options[0].files[0].target == std::string_view("\\disp.bm2"));
    CHECK(squad.options[4].files[0].target == std::string_view("\\prizes.bm2"));
    CHECK(graphics.options[3].files[0].target == std::string_view("\\Prizes.bm2"));
    CHECK(graphics.options[0].files.size() == std::size_t(9));
    CHECK(graphics.options[0].files[8].target == std::string_view("\\ships.bm2"));
}

TEST_CASE("install copies the ticked options in order") {
    struct Case {
        const char* name;
        GroupId id;
        Indices ticks;
        std::size_t copies;
    };
    const Case cases[] = {
        {"every sound", GroupId::ThemedSounds, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 26},
        {"ships and health bar", GroupId::ThemedGraphics, {5, 0}, 10},
        {"every squad add-on", GroupId::SquadAddons, {0, 1, 2, 3, 4, 5, 6, 7}, 8},
        {"last banner only", GroupId::SquadBanners, {3}, 1},
        {"nothing ticked", GroupId::ThemedSounds, {}, 0},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            MemoryFileServices files = packAndGame("/game", "/pack");
            const auto failures =
                install(group(c.id), ticked(c.ticks), at("/game", "/pack"), files);
            CHECK(failures.empty());
            CHECK(listed(files.calls()) ==
                  listed(expectedCopies(group(c.id), c.ticks, "/game", "/pack")));
            CHECK(files.calls().size() == c.copies);
        }
}

TEST_CASE("sounds start with bombs and end with thrust") {
    MemoryFileServices files = packAndGame("G", "P");
    install(group(GroupId::ThemedSounds), all(Tick::Ticked), at("G", "P"), files);
    CHECK(files.calls().front() == "copy P\\shipaddon\\bomb1.wa2 G\\bomb1.wa2");
    CHECK(files.calls().back() == "copy P\\shipaddon\\Thrust.wa2 G\\Thrust.wa2");
}

TEST_CASE("only the ticked state counts") {
    for (const auto& [name, tick] :
         {std::pair{"unticked", Tick::Unticked}, std::pair{"greyed", Tick::Greyed}})
        SUBCASE(name) {
            for (const auto& g : catalogue) {
                CAPTURE(g.packFolder);
                MemoryFileServices files = packAndGame("G", "P");
                files.addFile("G\\disp.bm2", "old");
                CHECK(install(g, all(tick), at("G", "P"), files).empty());
                CHECK(uninstall(g, all(tick), at("G", "P"), files).empty());
                CHECK(listed(files.calls()) == "");
            }
        }
}

// Base and literal are joined as they are: nothing added, trimmed or folded.
TEST_CASE("path texts are joined unchanged") {
    struct Case {
        const char* name;
        std::string game;
        std::string target;
    };
    const Case cases[] = {
        {"drive root", "C:\\", "C:\\\\disp.bm2"},
        {"prompt", "Your Subspace Path . .", "Your Subspace Path . .\\disp.bm2"},
        {"empty", "", "\\disp.bm2"},
        {"trailing blank", "/games/ss ", "/games/ss \\disp.bm2"},
        {"forward slash end", "/games/", "/games/\\disp.bm2"},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            MemoryFileServices files = packAndGame(c.game, "Z:\\");
            install(group(GroupId::SquadAddons), ticked({0}), at(c.game, "Z:\\"), files);
            CHECK(listed(files.calls()) == "copy Z:\\\\queladdon\\Disp.bm2 " + c.target);
        }
}

// Each option's tick is read once, just before it is handled; the directories are read for
// every path built on them.
TEST_CASE("each value is read when it is used") {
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
    MemoryFileServices files = packAndGame("G", "P");
    install(group(GroupId::ThemedSounds), ticks, where, files);
    CHECK(tickReads == std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    CHECK(gameReads == 8);
    CHECK(packReads == 8);

    // Of the eight files installed, only two are still there to be deleted.
    for (const std::string& installed : files.files())
        if (installed.rfind("/G/", 0) == 0 && installed != "/G/bomb1.wa2" &&
            installed != "/G/ebombex.wa2")
            REQUIRE(!files.deleteFile(installed));
    tickReads.clear();
    gameReads = packReads = 0;
    uninstall(group(GroupId::ThemedSounds), ticks, where, files);
    CHECK(tickReads.size() == 12);
    CHECK(gameReads == 8 + 2); // every test, and once more for each of the two deletes
    CHECK(packReads == 0);
}

TEST_CASE("uninstall deletes only what exists") {
    MemoryFileServices files;
    files.addFile("G\\gun2.wa2", "x");
    files.addFile("G\\gun4.wa2", "x");
    files.addFile("G\\gun5.wa2", "another option's");
    CHECK(uninstall(group(GroupId::ThemedSounds), ticked({1}), at("G", "P"), files).empty());
    CHECK(listed(files.calls()) == "exists G\\gun1.wa2 | exists G\\gun2.wa2 | delete G\\gun2.wa2 | "
                                   "exists G\\gun3.wa2 | exists G\\gun4.wa2 | delete G\\gun4.wa2");
    CHECK(listed(files.files()) == "/G/gun5.wa2");
}

// Uninstalling Mines removes the three files that installing it wrote.
TEST_CASE("uninstalling mines removes what installing it wrote") {
    MemoryFileServices files = packAndGame("G", "P");
    files.addFile("G\\subspace.exe", "the game");
    install(group(GroupId::ThemedSounds), ticked({3}), at("G", "P"), files);
    const std::size_t installed = files.calls().size();
    uninstall(group(GroupId::ThemedSounds), ticked({3}), at("G", "P"), files);
    const std::vector<std::string> calls = files.calls();
    CHECK(listed({calls.begin() + static_cast<std::ptrdiff_t>(installed), calls.end()}) ==
          "exists G\\mine1.wa2 | delete G\\mine1.wa2 | exists G\\mine2.wa2 | delete G\\mine2.wa2 | "
          "exists G\\mine3.wa2 | delete G\\mine3.wa2");
    std::vector<std::string> game;
    for (const std::string& file : files.files())
        if (file.rfind("/G/", 0) == 0)
            game.push_back(file);
    CHECK(listed(game) == "/G/subspace.exe");
}

// A failing file does not stop the others; every failure comes back, in order, with its paths.
TEST_CASE("failures are collected and the rest is done") {
    MemoryFileServices files = packAndGame("G", "P");
    files.failOn("G\\bomb2.wa2", "read-only");
    files.failOn("G\\Thrust.wa2", "disk full");
    const auto failures =
        install(group(GroupId::ThemedSounds), all(Tick::Ticked), at("G", "P"), files);
    CHECK(files.calls().size() == 26);
    REQUIRE(failures.size() == 2);
    CHECK(failures[0].action == Failure::Action::Copy);
    CHECK(failures[0].source == "P\\shipaddon\\bomb2.wa2");
    CHECK(failures[0].path == "G\\bomb2.wa2");
    CHECK(failures[0].reason == "read-only");
    CHECK(failures[1].path == "G\\Thrust.wa2");
    CHECK(describe(failures[1]) ==
          "Could not copy P\\shipaddon\\Thrust.wa2 to G\\Thrust.wa2: disk full");

    MemoryFileServices removal;
    removal.addFile("G\\wall.wa2", "x");
    removal.addFile("G\\Alarm.wa2", "x");
    removal.failOn("G\\warp.wa2", "no access");
    removal.failOn("G\\wall.wa2", "read-only", MemoryFileServices::Service::Delete);
    const auto lost =
        uninstall(group(GroupId::ThemedSounds), all(Tick::Ticked), at("G", "P"), removal);
    REQUIRE(lost.size() == 2);
    CHECK(lost[0].action == Failure::Action::Check);
    CHECK(lost[0].path == "G\\warp.wa2");
    CHECK(lost[1].action == Failure::Action::Delete);
    CHECK(lost[1].path == "G\\wall.wa2");
    const std::vector<std::string> calls = removal.calls();
    CHECK(std::find(calls.begin(), calls.end(), "delete G\\Alarm.wa2") != calls.end());
    CHECK(listed(removal.files()) == "/G/wall.wa2");
}

// The services learn where a press begins and ends, around its files and nothing else, so that
// what they keep open for its files they keep no longer; failing files change nothing of that.
TEST_CASE("a press is marked around its files") {
    struct Marking final : FileServices {
        MemoryFileServices files = packAndGame("G", "P");
        std::vector<std::string> seen;
        Error copyFile(const std::string& source, const std::string& target) override {
            seen.push_back("copy");
            return files.copyFile(source, target);
        }
        Existence fileExists(const std::string& path) override {
            seen.push_back("exists");
            return files.fileExists(path);
        }
        Error deleteFile(const std::string& path) override {
            seen.push_back("delete");
            return files.deleteFile(path);
        }
        void pressBegins() override { seen.push_back("begins"); }
        void pressEnds() override { seen.push_back("ends"); }
    };
    const auto& banners = group(GroupId::SquadBanners);
    Marking marking;
    marking.files.failOn("G\\quel_q.bmp", "read-only");
    install(banners, ticked({0, 1}), at("G", "P"), marking);
    CHECK(listed(marking.seen) == "begins | copy | copy | ends");
    marking.seen.clear();
    uninstall(banners, ticked({1}), at("G", "P"), marking);
    CHECK(listed(marking.seen) == "begins | exists | delete | ends");
}
