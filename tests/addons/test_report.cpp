// The message a player reads after failures: each cause once, first, naming its directory, with
// what to do and the files it cost; failures without a named cause last, each with its reason.

#include "addons/report.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace quelvara::addons;

namespace {

constexpr auto Copy = Failure::Action::Copy;
constexpr auto Check = Failure::Action::Check;
constexpr auto Delete = Failure::Action::Delete;

const std::string game = "C:\\Games\\SubSpace";
const std::string pack = "/home/p/demo";

// A copy of one sound file, as install builds its paths, failing as the service said.
Failure copy(const std::string& name, Cause cause, const std::string& about, bool inSource = false,
             const std::string& reason = "the reason", const std::string& into = game) {
    return {Copy,    pack + "\\shipaddon\\" + name, into + "\\" + name, reason, cause, about,
            inSource};
}

Failure removal(Failure::Action action, const std::string& name, Cause cause,
                const std::string& about, const std::string& reason = "the reason",
                const std::string& from = game) {
    return {action, {}, from + "\\" + name, reason, cause, about, false};
}

const std::string wholePack = "Get the whole pack from your squad. This program must lie in the "
                              "pack's directory, beside the folders queladdon, banner and "
                              "shipaddon.";
const std::string chooseAgain =
    "To choose another game directory, end the program and start it again.";

struct Case {
    const char* name;
    Operation operation;
    Failures failures;
    std::vector<Trouble> expected;
};

std::vector<Case> cases() {
    const std::string missingGame = "/home/p/nogame";
    Failures allSounds;
    std::vector<std::string> soundNames;
    for (int i = 1; i <= 26; ++i) {
        // Appended piece by piece: GCC 12 at -O2 takes "s" + ... for an overlapping copy
        // (-Wrestrict, a false positive).
        std::string name = "s";
        (name += std::to_string(i)) += ".wa2";
        soundNames.push_back(name);
        allSounds.push_back(copy(soundNames.back(), Cause::MissingDirectory, missingGame));
    }
    return {
        {"a game directory that does not exist: one cause for every file",
         Operation::Install,
         allSounds,
         {{"The game directory was not found: " + missingGame +
               " does not exist. 26 files were not installed.",
           chooseAgain, soundNames}}},
        {"the untouched prompt as the game directory: no game directory was chosen",
         Operation::Install,
         {copy("bomb1.wa2", Cause::MissingDirectory, "/home/p/demo/Your Subspace Path . .", false,
               "the reason", "Your Subspace Path . ."),
          copy("bomb2.wa2", Cause::Other, "", false, "odd", "Your Subspace Path . .")},
         {{"No game directory was chosen: the path field still read \"Your Subspace Path . .\". "
           "2 files were not installed.",
           "End the program, start it again and choose the directory of Subspace, then press "
           "Install.",
           {"bomb1.wa2", "bomb2.wa2"}}}},
        {"uninstall from a drive that does not exist, as both systems report it",
         Operation::Uninstall,
         {removal(Check, "disp.bm2", Cause::MissingDrive, "Q:", "Q: gone", "Q:\\Games"),
          removal(Check, "flag.bm2", Cause::MissingDrive, "Q:", "Q: gone", "Q:\\Games")},
         {{"The game directory is on the drive Q:, which does not exist. 2 files were not "
           "uninstalled.",
           chooseAgain,
           {"disp.bm2", "flag.bm2"}}}},
        {"a drive letter where the Wine prefix does not exist: where it was looked for",
         Operation::Install,
         {copy("bomb1.wa2", Cause::MissingWinePrefix, "/home/p/.wine")},
         {{"The game directory is on a drive of the Wine prefix /home/p/.wine, which does not "
           "exist. 1 file was not installed.",
           "To use another Wine prefix, start the program with WINEPREFIX set to it. " +
               chooseAgain,
           {"bomb1.wa2"}}}},
        {"one file",
         Operation::Install,
         {copy("bomb1.wa2", Cause::NoSpace, "/g")},
         {{"The disk that holds /g is full: 1 file was not installed.",
           "Make room on it, then press Install again.",
           {"bomb1.wa2"}}}},
        {"the pack's side of a copy: a missing folder, then missing files in another",
         Operation::Install,
         {copy("bomb1.wa2", Cause::MissingDirectory, "/p/shipaddon", true),
          copy("quel_q.bmp", Cause::MissingFile, "/p/banner", true),
          copy("bomb2.wa2", Cause::MissingDirectory, "/p/shipaddon", true),
          copy("Q_Cadet.bmp", Cause::MissingFile, "/p/banner", true)},
         {{"The add-on pack is incomplete: /p/shipaddon does not exist. 2 files were not "
           "installed.",
           wholePack,
           {"bomb1.wa2", "bomb2.wa2"}},
          {"The add-on pack is incomplete: files are missing from /p/banner. 2 files were not "
           "installed.",
           wholePack,
           {"quel_q.bmp", "Q_Cadet.bmp"}}}},
        {"a cause the service could not name comes last, with each file's own reason",
         Operation::Install,
         {copy("bomb1.wa2", Cause::Other, "", false, "/g/bomb1.wa2: Input/output error"),
          copy("bomb2.wa2", Cause::ReadOnlyFile, "/g"),
          copy("bomb3.wa2", Cause::Other, "", false, "/g/bomb3.wa2: Stale file handle"),
          copy("bomb4.wa2", Cause::ReadOnlyFile, "/g")},
         {{"Files in /g are read-only: 2 files were not installed.",
           "Make them writable, then press Install again.",
           {"bomb2.wa2", "bomb4.wa2"}},
          {"2 files were not installed, for these reasons:",
           "",
           {"/g/bomb1.wa2: Input/output error", "/g/bomb3.wa2: Stale file handle"},
           true}}},
        {"the same cause in two directories is two causes",
         Operation::Install,
         {copy("a.wa2", Cause::ReadOnlyDirectory, "/g1"),
          copy("b.wa2", Cause::ReadOnlyDirectory, "/g2")},
         {{"The directory /g1 may not be changed: 1 file was not installed.",
           "Make it writable, then press Install again.",
           {"a.wa2"}},
          {"The directory /g2 may not be changed: 1 file was not installed.",
           "Make it writable, then press Install again.",
           {"b.wa2"}}}},
        {"a cause without its directory, or a missing target, tells no more than the reason",
         Operation::Install,
         {copy("a.wa2", Cause::NoSpace, "", false, "a: full"),
          copy("b.wa2", Cause::MissingFile, "/g", false, "b: gone")},
         {{"2 files were not installed, for these reasons:", "", {"a: full", "b: gone"}, true}}},
        {"uninstall: the read-only files and a lookup that failed",
         Operation::Uninstall,
         {removal(Delete, "disp.bm2", Cause::ReadOnlyFile, "/g"),
          removal(Check, "flag.bm2", Cause::Other, "", "/g: Permission denied"),
          removal(Delete, "icons.bm2", Cause::ReadOnlyFile, "/g")},
         {{"Files in /g are read-only: 2 files were not uninstalled.",
           "Make them writable, then press UnInstall again.",
           {"disp.bm2", "icons.bm2"}},
          {"1 file was not uninstalled, for this reason:", "", {"/g: Permission denied"}, true}}},
    };
}

void checkTrouble(const Trouble& got, const Trouble& want) {
    CHECK(got.text == want.text);
    CHECK(got.advice == want.advice);
    CHECK(got.files == want.files);
    CHECK(got.withReasons == want.withReasons);
}

} // namespace

TEST_CASE("failures are grouped by their cause") {
    for (const Case& c : cases()) {
        CAPTURE(c.name);
        const Report r = report(c.operation, c.failures);
        CHECK(r.title == (c.operation == Operation::Install ? "Install" : "UnInstall"));
        REQUIRE(r.troubles.size() == c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            CAPTURE(i);
            checkTrouble(r.troubles[i], c.expected[i]);
        }
    }
}

TEST_CASE("the report as text: each cause, its advice, its files indented, a blank line apart") {
    const Report r =
        report(Operation::Install, {copy("bomb1.wa2", Cause::ReadOnlyFile, "/g"),
                                    copy("bomb2.wa2", Cause::NoSpace, "/g"),
                                    copy("bomb3.wa2", Cause::ReadOnlyFile, "/g"),
                                    copy("bomb4.wa2", Cause::Other, "", false, "/g/bomb4.wa2: odd"),
                                    copy("gun1.wa2", Cause::Other, "", false, "/g/gun1.wa2: odd")});
    CHECK(plainText(r) == "Files in /g are read-only: 2 files were not installed.\n"
                          "Make them writable, then press Install again.\n"
                          "    bomb1.wa2, bomb3.wa2\n"
                          "\n"
                          "The disk that holds /g is full: 1 file was not installed.\n"
                          "Make room on it, then press Install again.\n"
                          "    bomb2.wa2\n"
                          "\n"
                          "2 files were not installed, for these reasons:\n"
                          "    /g/bomb4.wa2: odd\n"
                          "    /g/gun1.wa2: odd\n");
}
