// The in-memory stand-in follows the real services' rules: either separator, runs of them,
// names regardless of letter case, the first spelling kept; and it records what was asked.

#include "support/memoryfiles.h"

#include "support/listed.h"

#include <doctest/doctest.h>

using quelvara::testing::listed;
using quelvara::testing::MemoryFileServices;

namespace {

// An empty text stands for success, so a check against "" shows the unexpected reason when it
// fails.
std::string said(const quelvara::addons::Error& error) {
    return error ? error->reason : std::string();
}

} // namespace

TEST_CASE("the same rules as the disk") {
    MemoryFileServices files;
    // The two sources share a file name but for its case, so that the second copy lands on the
    // entry the first one made.
    files.addFile("/opt/pack\\queladdon\\Prizes.bm2", "squad");
    files.addFile("/opt/pack\\shipaddon\\prizes.bm2", "graphics");
    files.addDirectory("C:\\Games\\SubSpace");

    // This copy creates the target and fixes its spelling as prizes.bm2; the next one folds to the
    // same key and changes the content only.
    CHECK(said(files.copyFile("/opt/pack\\QUELADDON/Prizes.bm2",
                              "C:\\Games\\SubSpace\\\\prizes.bm2")) == "");
    CHECK(said(files.copyFile("/opt/pack\\shipaddon\\prizes.bm2",
                              "c:/games/subspace\\Prizes.bm2")) == "");
    // The order is that of the folded keys, and '/' sorts before 'c', so the drive comes last.
    CHECK(listed(files.files()) == "/opt/pack/queladdon/Prizes.bm2 | "
                                   "/opt/pack/shipaddon/prizes.bm2 | "
                                   "c:/Games/SubSpace/prizes.bm2");
    CHECK(files.content("C:\\GAMES\\SUBSPACE\\PRIZES.BM2") ==
          std::optional<std::string>("graphics"));
    CHECK(files.fileExists("c:\\games\\subspace\\..\\SubSpace\\prizes.BM2").exists);
    CHECK(!files.fileExists("C:\\Games\\SubSpace").exists); // a directory
    CHECK(said(files.deleteFile("C:\\Games\\SubSpace\\PRIZES.bm2")) == "");
    CHECK(!files.fileExists("C:\\Games\\SubSpace\\prizes.bm2").exists);
}

TEST_CASE("failures and the record") {
    MemoryFileServices files;
    files.addFile("/pack\\a.bm2", "a");
    files.addDirectory("/game");
    files.failOn("/GAME/b.bm2", "No space left on device");

    // The relative target starts at the top, where no such directory was added; the reason quotes
    // the target as it was given.
    CHECK(said(files.copyFile("/pack\\a.bm2", "Your Subspace Path . .\\a.bm2")) ==
          "Your Subspace Path . .\\a.bm2: No such file or directory");
    // Now the target's directory exists and the source does not, so the reason names the source.
    CHECK(said(files.copyFile("/pack\\missing.bm2", "/game\\a.bm2")) ==
          "/pack\\missing.bm2: No such file or directory");
    // The refusal was set as /GAME/b.bm2 and still applies, since both texts fold to one key. Its
    // reason comes back alone, without a path before it.
    CHECK(said(files.copyFile("/pack\\a.bm2", "/game\\b.bm2")) == "No space left on device");
    CHECK(said(files.fileExists("/game\\B.bm2").error) == "No space left on device");
    CHECK(said(files.deleteFile("/game")) == "/game: Is a directory");
    CHECK(files.content("/game\\b.bm2") == std::nullopt);
    // Refused calls are recorded too, while content() and the set-up calls leave no trace.
    CHECK(listed(files.calls()) ==
          "copy /pack\\a.bm2 Your Subspace Path . .\\a.bm2 | "
          "copy /pack\\missing.bm2 /game\\a.bm2 | "
          "copy /pack\\a.bm2 /game\\b.bm2 | exists /game\\B.bm2 | delete /game");
}

// A failure kept to one service leaves the others working on that path.
TEST_CASE("a failure for one service only") {
    MemoryFileServices files;
    files.addFile("/game/a.bm2", "a");
    files.failOn("/GAME/A.bm2", "read-only", MemoryFileServices::Service::Delete);
    CHECK(files.fileExists("/game\\a.bm2").exists);
    CHECK(said(files.deleteFile("/game\\a.bm2")) == "read-only");
    CHECK(said(files.copyFile("/game/a.bm2", "/game/b.bm2")) == "");
    // The refused delete kept the file, and the copy could still read it.
    CHECK(files.content("/game/a.bm2") == std::optional<std::string>("a"));
}
