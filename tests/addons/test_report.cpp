// How the failures of one press are grouped for the player: each kind of trouble once, first,
// with its directory and the files it cost; then what the system's own number for a reason
// groups, each number once; then, together, what only the reasons tell. Never by the words.

#include "addons/report.h"

#include "support/troubles.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace quelvara::addons;
using quelvara::testing::byCode;
using quelvara::testing::byReasons;
using quelvara::testing::named;

namespace {

constexpr auto Copy = Failure::Action::Copy;
constexpr auto Check = Failure::Action::Check;
constexpr auto Delete = Failure::Action::Delete;

const std::string game = "C:\\Games\\SubSpace";
const std::string pack = "/home/p/demo";
constexpr std::string_view prompt = "Your Subspace Path . .";

// A copy of one sound file, as install builds its paths, failing as the service said.
Failure copy(const std::string& name, Cause cause, const std::string& about, bool inSource = false,
             const std::string& reason = "the reason", const std::string& into = game) {
    return {Copy,    pack + "\\shipaddon\\" + name, into + "\\" + name, reason, cause, about,
            inSource};
}

// The same, with the system's number for the reason and its words.
Failure coded(const std::string& name, int code, const std::string& words,
              const std::string& about = "/g", Cause cause = Cause::Other) {
    Failure f = copy(name, cause, about, false, about + "/" + name + ": " + words);
    f.code = code;
    f.systemWords = words;
    return f;
}

Failure removal(Failure::Action action, const std::string& name, Cause cause,
                const std::string& about, const std::string& reason = "the reason",
                const std::string& from = game) {
    return {action, {}, from + "\\" + name, reason, cause, about, false};
}

struct Case {
    const char* name;
    Operation operation;
    Failures failures;
    std::vector<Trouble> expected;
};

std::vector<Case> cases() {
    Failures missingGame, folders, inUse;
    std::vector<std::string> sounds;
    for (int i = 1; i <= 26; ++i) {
        // Appended piece by piece: GCC 12 at -O2 takes "s" + ... for an overlapping copy
        // (-Wrestrict, a false positive).
        std::string name = "s";
        (name += std::to_string(i)) += ".wa2";
        sounds.push_back(name);
        missingGame.push_back(copy(name, Cause::MissingDirectory, "/home/p/nogame"));
        // A folder at each sound's name, as a service that knows no cause for it tells it.
        folders.push_back(coded(name, 21, "Is a directory"));
        inUse.push_back(copy(name, Cause::InUse, "C:\\Games\\SubSpace", false,
                             "C:\\Games\\SubSpace\\" + name + ": in use"));
    }
    Failure unnamedButCoded = copy("a.wa2", Cause::NoSpace, "", false, "a: full");
    unnamedButCoded.code = 28;
    unnamedButCoded.systemWords = "No space left on device";
    return {
        {"a game directory that does not exist: one cause for every file",
         Operation::Install,
         missingGame,
         {named(Cause::MissingDirectory, "/home/p/nogame", sounds)}},
        {"one reason of the system for every file: said once, every file under it",
         Operation::Install,
         folders,
         {byCode(21, "Is a directory", "/g", sounds)}},
        {"a cause of its own for every file: a program holds them all",
         Operation::Install,
         inUse,
         {named(Cause::InUse, "C:\\Games\\SubSpace", sounds)}},
        {"the same number in two directories is two troubles",
         Operation::Install,
         {coded("a.wa2", 5, "Input/output error", "/g1"),
          coded("b.wa2", 5, "Input/output error", "/g2"),
          coded("c.wa2", 5, "Input/output error", "/g1")},
         {byCode(5, "Input/output error", "/g1", {"a.wa2", "c.wa2"}),
          byCode(5, "Input/output error", "/g2", {"b.wa2"})}},
        {"two numbers in one directory are two troubles, whatever the words",
         Operation::Install,
         {coded("a.wa2", 5, "odd", "/g"), coded("b.wa2", 116, "odd", "/g")},
         {byCode(5, "odd", "/g", {"a.wa2"}), byCode(116, "odd", "/g", {"b.wa2"})}},
        {"the untouched prompt as the game directory: no game directory was chosen",
         Operation::Install,
         {copy("bomb1.wa2", Cause::MissingDirectory, "/home/p/demo/Your Subspace Path . .", false,
               "the reason", "Your Subspace Path . ."),
          copy("bomb2.wa2", Cause::Other, "", false, "odd", "Your Subspace Path . .")},
         {{.cause = Cause::MissingDirectory,
           .unchosen = true,
           .count = 2,
           .files = {"bomb1.wa2", "bomb2.wa2"}}}},
        {"uninstall from a drive that does not exist, as both systems report it",
         Operation::Uninstall,
         {removal(Check, "disp.bm2", Cause::MissingDrive, "Q:", "Q: gone", "Q:\\Games"),
          removal(Check, "flag.bm2", Cause::MissingDrive, "Q:", "Q: gone", "Q:\\Games")},
         {named(Cause::MissingDrive, "Q:", {"disp.bm2", "flag.bm2"})}},
        {"the pack's side of a copy: a missing folder, then missing files in another",
         Operation::Install,
         {copy("bomb1.wa2", Cause::MissingDirectory, "/p/shipaddon", true),
          copy("quel_q.bmp", Cause::MissingFile, "/p/banner", true),
          copy("bomb2.wa2", Cause::MissingDirectory, "/p/shipaddon", true),
          copy("Q_Cadet.bmp", Cause::MissingFile, "/p/banner", true)},
         {named(Cause::MissingDirectory, "/p/shipaddon", {"bomb1.wa2", "bomb2.wa2"}, true),
          named(Cause::MissingFile, "/p/banner", {"quel_q.bmp", "Q_Cadet.bmp"}, true)}},
        {"causes first, then the system's numbers, then the reasons alone",
         Operation::Install,
         {copy("bomb1.wa2", Cause::Other, "", false, "/g/bomb1.wa2: Input/output error"),
          coded("gun1.wa2", 116, "Stale file handle"), copy("bomb2.wa2", Cause::ReadOnlyFile, "/g"),
          copy("bomb3.wa2", Cause::Other, "", false, "/g/bomb3.wa2: Stale file handle"),
          copy("bomb4.wa2", Cause::ReadOnlyFile, "/g")},
         {named(Cause::ReadOnlyFile, "/g", {"bomb2.wa2", "bomb4.wa2"}),
          byCode(116, "Stale file handle", "/g", {"gun1.wa2"}),
          byReasons({"/g/bomb1.wa2: Input/output error", "/g/bomb3.wa2: Stale file handle"})}},
        {"a cause without its directory tells no more than its number, else its reason",
         Operation::Install,
         {unnamedButCoded, copy("b.wa2", Cause::MissingFile, "/g", false, "b: gone")},
         {byCode(28, "No space left on device", "", {"a.wa2"}), byReasons({"b: gone"})}},
        {"uninstall: the read-only files and a lookup that failed",
         Operation::Uninstall,
         {removal(Delete, "disp.bm2", Cause::ReadOnlyFile, "/g"),
          removal(Check, "flag.bm2", Cause::Other, "", "/g: Permission denied"),
          removal(Delete, "icons.bm2", Cause::ReadOnlyFile, "/g")},
         {named(Cause::ReadOnlyFile, "/g", {"disp.bm2", "icons.bm2"}),
          byReasons({"/g: Permission denied"})}},
    };
}

} // namespace

TEST_CASE("failures are grouped by what the service told of them") {
    for (const Case& c : cases())
        SUBCASE(c.name) {
            const Report r = report(c.operation, c.failures, prompt);
            CHECK(r.operation == c.operation);
            REQUIRE(r.troubles.size() == c.expected.size());
            for (std::size_t i = 0; i < c.expected.size(); ++i) {
                CAPTURE(i);
                const Trouble& got = r.troubles[i];
                const Trouble& want = c.expected[i];
                CHECK(got.cause == want.cause);
                CHECK(got.inSource == want.inSource);
                CHECK(got.unchosen == want.unchosen);
                CHECK(got.about == want.about);
                CHECK(got.code == want.code);
                CHECK(got.systemWords == want.systemWords);
                CHECK(got.count == want.count);
                CHECK(got.files == want.files);
                CHECK(got.withReasons == want.withReasons);
            }
        }
}
