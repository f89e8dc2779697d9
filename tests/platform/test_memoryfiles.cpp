// The in-memory stand-in follows the real services' rules: either separator, runs of them,
// names regardless of letter case, the first spelling kept; and it records what was asked.

#include "support/memoryfiles.h"

#include "fixture.h"

#include <QTest>

using namespace quelvara::platform;
using quelvara::testing::MemoryFileServices;

namespace {

// An empty text stands for success, so one comparison covers both whether a call failed and the
// reason it gave.
QString said(const quelvara::addons::Error& error) {
    return error ? QString::fromStdString(error->reason) : QString();
}

} // namespace

// Qt Test runs each private slot as a test. A failed QCOMPARE leaves its slot at once, which
// matters here because later steps build on the files earlier ones made.
class MemoryFilesTest : public QObject {
    Q_OBJECT
private slots:
    void sameRulesAsTheDisk() {
        MemoryFileServices files;
        files.addFile("/opt/pack\\queladdon\\Prizes.bm2", "squad");
        files.addFile("/opt/pack\\shipaddon\\prizes.bm2", "graphics");
        files.addDirectory("C:\\Games\\SubSpace");

        // This copy creates the target and so settles its spelling, "prizes.bm2". The next one
        // writes "Prizes.bm2" by another spelling of the same directory and must replace the
        // content, not add a file.
        QCOMPARE(said(files.copyFile("/opt/pack\\QUELADDON/Prizes.bm2",
                                     "C:\\Games\\SubSpace\\\\prizes.bm2")),
                 QString());
        QCOMPARE(said(files.copyFile("/opt/pack\\shipaddon\\prizes.bm2",
                                     "c:/games/subspace\\Prizes.bm2")),
                 QString());
        // Three files, not four. The drive letter is listed small, while the directories keep the
        // spelling they were added with.
        QCOMPARE(listed(files.files()), QString("/opt/pack/queladdon/Prizes.bm2 | "
                                                "/opt/pack/shipaddon/prizes.bm2 | "
                                                "c:/Games/SubSpace/prizes.bm2"));
        QCOMPARE(files.content("C:\\GAMES\\SUBSPACE\\PRIZES.BM2"),
                 std::optional<std::string>("graphics"));
        QCOMPARE(files.fileExists("c:\\games\\subspace\\..\\SubSpace\\prizes.BM2").exists, true);
        QCOMPARE(files.fileExists("C:\\Games\\SubSpace").exists, false); // a directory
        QCOMPARE(said(files.deleteFile("C:\\Games\\SubSpace\\PRIZES.bm2")), QString());
        QCOMPARE(files.fileExists("C:\\Games\\SubSpace\\prizes.bm2").exists, false);
    }

    void failuresAndTheRecord() {
        MemoryFileServices files;
        files.addFile("/pack\\a.bm2", "a");
        files.addDirectory("/game");
        // The failure is set with other letter case and separators than the calls below use, so it
        // has to be found by the same name rule as files are.
        files.failOn("/GAME/b.bm2", "No space left on device");

        // No such directory was added, so the copy fails, and the reason repeats the target text
        // exactly as given, backslash included.
        QCOMPARE(said(files.copyFile("/pack\\a.bm2", "Your Subspace Path . .\\a.bm2")),
                 QString("Your Subspace Path . .\\a.bm2: No such file or directory"));
        QCOMPARE(said(files.copyFile("/pack\\missing.bm2", "/game\\a.bm2")),
                 QString("/pack\\missing.bm2: No such file or directory"));
        // Source and target directory both exist here, so only the set failure can stop the copy.
        // Its reason comes back without a path in front.
        QCOMPARE(said(files.copyFile("/pack\\a.bm2", "/game\\b.bm2")),
                 QString("No space left on device"));
        QCOMPARE(said(files.fileExists("/game\\B.bm2").error), QString("No space left on device"));
        QCOMPARE(said(files.deleteFile("/game")), QString("/game: Is a directory"));
        QCOMPARE(files.content("/game\\b.bm2"), std::nullopt);
        // Failed calls are recorded too, in order and with their paths as written. Looking at
        // content() leaves no entry.
        QCOMPARE(listed(files.calls()),
                 QString("copy /pack\\a.bm2 Your Subspace Path . .\\a.bm2 | "
                         "copy /pack\\missing.bm2 /game\\a.bm2 | "
                         "copy /pack\\a.bm2 /game\\b.bm2 | exists /game\\B.bm2 | delete /game"));
    }
};

// The object has no parent, so nothing here deletes it; that is left to whoever calls this.
QObject* makeMemoryFilesTest() {
    return new MemoryFilesTest;
}

#include "test_memoryfiles.moc"
