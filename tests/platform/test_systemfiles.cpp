// The file services on real directories: what a copy, a test and a delete do to the game
// directory when they work, and that each way of failing leaves it as it was and says why.

#include "platform/systemfiles.h"

#include "fixture.h"

#include <QTest>

#include <csignal>
#include <random>

#include <fcntl.h>
#include <sys/resource.h>

using namespace quelvara::platform;

namespace {

std::string text(const QByteArray& bytes) {
    return std::string(bytes.constData(), bytes.size());
}

QString withRoot(QString text, const Tree& tree) {
    return text.replace("{root}", QString::fromStdString(tree.root()));
}

QString said(const quelvara::addons::Error& error) {
    return error ? QString::fromStdString(error->reason) : QString();
}

// pack/queladdon/Disp.bm2 "new"; game/disp.bm2 "old"; a Wine prefix whose c: is drive_c.
struct Install : Tree {
    Install() {
        directory("pack");
        directory("pack/queladdon");
        directory("pack/shipaddon");
        file("pack/queladdon/Disp.bm2", "new");
        directory("game");
        file("game/disp.bm2", "old");
        directory("prefix");
        directory("prefix/dosdevices");
        directory("prefix/drive_c");
        link("prefix/dosdevices/c:", "../drive_c");
    }
    SystemFileServices services() const { return SystemFileServices({root(), at("prefix")}); }
};

} // namespace

class PosixFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Every refused copy leaves the game directory exactly as it was: the old file whole, no
    // temporary file behind.
    void copyFails_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("error");
        const QByteArray disp = "pack\\queladdon\\Disp.bm2";
        QTest::newRow("missing source")
            << "" << QByteArray("pack\\queladdon\\Nope.bm2") << QByteArray("game\\disp.bm2")
            << "{root}/pack/queladdon/Nope.bm2: No such file or directory";
        QTest::newRow("missing source folder")
            << "" << QByteArray("pack\\nofolder\\Disp.bm2") << QByteArray("game\\disp.bm2")
            << "{root}/pack/nofolder: No such file or directory";
        QTest::newRow("source is a directory")
            << "" << QByteArray("pack\\QUELADDON") << QByteArray("game\\disp.bm2")
            << "{root}/pack/queladdon: Is a directory";
        QTest::newRow("source is a fifo")
            << "fifo" << QByteArray("pack\\queladdon\\pipe.bm2") << QByteArray("game\\disp.bm2")
            << "{root}/pack/queladdon/pipe.bm2: not an ordinary file";
        QTest::newRow("missing game directory") << "" << disp << QByteArray("nogame\\disp.bm2")
                                                << "{root}/nogame: No such file or directory";
        QTest::newRow("game directory is a file")
            << "" << disp << QByteArray("game\\disp.bm2\\disp.bm2")
            << "{root}/game/disp.bm2: Not a directory";
        QTest::newRow("target is a directory") << "folder" << disp << QByteArray("game\\FOLDER.bm2")
                                               << "{root}/game/Folder.bm2: Is a directory";
        QTest::newRow("target is the game directory")
            << "" << disp << QByteArray("game\\") << "{root}/game: Is a directory";
        QTest::newRow("target read-only") << "read-only" << disp << QByteArray("game\\DISP.bm2")
                                          << "{root}/game/disp.bm2: the file is read-only";
        QTest::newRow("unmapped drive letter")
            << "" << disp << QByteArray("Q:\\\\disp.bm2")
            << "drive Q: has no mapping in the Wine prefix {root}/prefix";
        QTest::newRow("name too long") << "" << disp << QByteArray("game\\" + QByteArray(300, 'x'))
                                       << "a name in the path is longer than 255 bytes";
        // The copy itself breaks off part-way, as on a full disk.
        QTest::newRow("write fails part-way")
            << "file size limit" << QByteArray("pack\\queladdon\\Large.bm2")
            << QByteArray("game\\disp.bm2") << "{root}/game/disp.bm2: File too large";
    }
    void copyFails() {
        QFETCH(QString, setup);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, target);
        QFETCH(QString, error);
        const Install tree;
        if (setup == "fifo")
            tree.fifo("pack/queladdon/pipe.bm2");
        if (setup == "folder")
            tree.directory("game/Folder.bm2");
        if (setup == "read-only")
            tree.mode("game/disp.bm2", 0444);
        const std::vector<std::string> before = tree.names("game");
        SystemFileServices files = tree.services();

        quelvara::addons::Error result;
        if (setup == "file size limit") {
            tree.file("pack/queladdon/Large.bm2", std::string(64 * 1024, 'L'));
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            const rlimit small{4096, old.rlim_max};
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &small);
            result = files.copyFile(text(source), text(target));
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        } else {
            result = files.copyFile(text(source), text(target));
        }

        QCOMPARE(said(result), withRoot(error, tree));
        QCOMPARE(listed(tree.names("game")), listed(before));
        QCOMPARE(tree.read("game/disp.bm2"), std::string("old"));
    }

    // Permissions a player meets; the system's administrator passes them all, so this runs
    // only for an ordinary user.
    void permissionsRefused() {
        if (geteuid() == 0)
            QSKIP("the administrator may write and search any directory");
        const Install tree;
        tree.directory("locked");
        tree.file("locked/disp.bm2");
        tree.mode("game", 0555);
        tree.mode("locked", 0);
        SystemFileServices files = tree.services();
        const auto copied = files.copyFile("pack\\queladdon\\Disp.bm2", "game\\disp.bm2");
        const auto deleted = files.deleteFile("game\\disp.bm2");
        const auto probed = files.fileExists("locked\\disp.bm2");
        tree.mode("game", 0755);
        tree.mode("locked", 0755);
        QCOMPARE(said(copied), withRoot("{root}/game: Permission denied", tree));
        QCOMPARE(said(deleted), withRoot("{root}/game/disp.bm2: Permission denied", tree));
        QCOMPARE(said(probed.error), withRoot("{root}/locked/disp.bm2: Permission denied", tree));
        QCOMPARE(tree.read("game/disp.bm2"), std::string("old"));
    }

    // The replaced file keeps its mode, and a second name of the old file keeps the old
    // content: the new file takes the old one's place, it is not written into it.
    void replaceTakesThePlaceOfTheOldFile() {
        const Install tree;
        tree.mode("game/disp.bm2", 0640);
        QCOMPARE(::link(tree.at("game/disp.bm2").c_str(), tree.at("game/backup").c_str()), 0);
        SystemFileServices files = tree.services();
        QCOMPARE(said(files.copyFile("pack\\queladdon\\Disp.bm2", "game\\disp.bm2")), QString());
        QCOMPARE(tree.read("game/disp.bm2"), std::string("new"));
        QCOMPARE(tree.status("game/disp.bm2").st_mode & 07777, 0640u);
        QCOMPARE(tree.read("game/backup"), std::string("old"));
        QCOMPARE(listed(tree.names("game")), QString("backup | disp.bm2"));
    }

    void newFileKeepsGivenSpellingAndUsualMode() {
        const Install tree;
        const mode_t mask = umask(022);
        umask(mask);
        SystemFileServices files = tree.services();
        QCOMPARE(said(files.copyFile("pack\\QUELADDON\\disp.BM2", "game\\\\Fresh.BM2")), QString());
        QCOMPARE(listed(tree.names("game")), QString("Fresh.BM2 | disp.bm2"));
        QCOMPARE(tree.read("game/Fresh.BM2"), std::string("new"));
        QCOMPARE(tree.status("game/Fresh.BM2").st_mode & 07777, 0666u & ~mask);
    }

    // The two "Prizes" options write names that differ only in case: one file, first spelling.
    void noFileGainsACaseSibling() {
        const Install tree;
        tree.file("pack/queladdon/Prizes.bm2", "squad");
        tree.file("pack/shipaddon/prizes.bm2", "graphics");
        tree.file("game/DISP.BM2", "other");
        tree.file("game/Ship.bm2", "old ship");
        SystemFileServices files = tree.services();
        QCOMPARE(said(files.copyFile("pack\\queladdon\\Prizes.bm2", "game\\prizes.bm2")),
                 QString());
        QCOMPARE(said(files.copyFile("pack\\shipaddon\\prizes.bm2", "game\\Prizes.bm2")),
                 QString());
        QCOMPARE(said(files.copyFile("pack\\queladdon\\Prizes.bm2", "game\\SHIP.bm2")), QString());
        QCOMPARE(listed(tree.names("game")),
                 QString("DISP.BM2 | Ship.bm2 | disp.bm2 | prizes.bm2"));
        QCOMPARE(tree.read("game/prizes.bm2"), std::string("graphics"));
        QCOMPARE(tree.read("game/Ship.bm2"), std::string("squad"));
    }

    // A link at the target's name gives way to the new file; what it pointed to is untouched.
    void linkAtTargetIsReplacedNotWrittenThrough() {
        const Install tree;
        tree.directory("elsewhere");
        tree.file("elsewhere/real.bm2", "kept");
        tree.link("game/ship.bm2", "../elsewhere/real.bm2");
        SystemFileServices files = tree.services();
        QCOMPARE(said(files.copyFile("pack\\queladdon\\Disp.bm2", "game\\ship.bm2")), QString());
        QVERIFY(S_ISREG(tree.status("game/ship.bm2").st_mode));
        QCOMPARE(tree.read("game/ship.bm2"), std::string("new"));
        QCOMPARE(tree.read("elsewhere/real.bm2"), std::string("kept"));
    }

    void contentCopiedExactly_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("larger than one read") << 300000;
    }
    void contentCopiedExactly() {
        QFETCH(int, size);
        const Install tree;
        std::string content(static_cast<std::size_t>(size), '\0');
        std::mt19937 random(size);
        for (char& c : content)
            c = static_cast<char>(random());
        tree.file("pack/queladdon/Disp.bm2", content);
        SystemFileServices files = tree.services();
        QCOMPARE(said(files.copyFile("pack\\queladdon\\Disp.bm2", "game\\disp.bm2")), QString());
        QVERIFY(tree.read("game/disp.bm2") == content);
    }

    // A drive root ends in a separator and the literal brings another.
    void copyToDriveRoot() {
        const Install tree;
        SystemFileServices files = tree.services();
        QCOMPARE(said(files.copyFile(tree.at("pack") + "\\queladdon\\Disp.bm2",
                                     std::string("C:\\") + "\\disp.bm2")),
                 QString());
        QCOMPARE(tree.read("prefix/drive_c/disp.bm2"), std::string("new"));
    }

    void exists_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("error");
        QTest::newRow("ordinary file, other case")
            << QByteArray("game\\ORDINARY.BM2") << true << "";
        QTest::newRow("link to a file") << QByteArray("game\\FileLink.bm2") << true << "";
        QTest::newRow("directory") << QByteArray("game\\folder.bm2") << false << "";
        QTest::newRow("link to a directory") << QByteArray("game\\dirlink.bm2") << false << "";
        QTest::newRow("broken link") << QByteArray("game\\broken.bm2") << false << "";
        QTest::newRow("link circle") << QByteArray("game\\loop.bm2") << false << "";
        QTest::newRow("fifo") << QByteArray("game\\pipe.bm2") << false << "";
        QTest::newRow("missing") << QByteArray("game\\missing.bm2") << false << "";
        QTest::newRow("missing directory") << QByteArray("nogame\\x.bm2") << false << "";
        QTest::newRow("file on the way") << QByteArray("game\\ordinary.bm2\\x") << false << "";
        QTest::newRow("prompt as game directory")
            << QByteArray("Your Subspace Path . .\\mines2.wa2") << false << "";
        QTest::newRow("unmapped drive letter")
            << QByteArray("q:\\x") << false
            << "drive Q: has no mapping in the Wine prefix {root}/prefix";
        QTest::newRow("name too long") << QByteArray("game\\" + QByteArray(256, 'x')) << false
                                       << "a name in the path is longer than 255 bytes";
    }
    void exists() {
        QFETCH(QByteArray, path);
        QFETCH(bool, present);
        QFETCH(QString, error);
        const Install tree;
        tree.file("game/ordinary.bm2");
        tree.directory("game/folder.bm2");
        tree.link("game/dirlink.bm2", "folder.bm2");
        tree.link("game/broken.bm2", "nothing.bm2");
        tree.link("game/filelink.bm2", "ordinary.bm2");
        tree.link("game/loop.bm2", "loop.bm2");
        tree.fifo("game/pipe.bm2");
        SystemFileServices files = tree.services();
        const quelvara::addons::Existence result = files.fileExists(text(path));
        QCOMPARE(result.exists, present);
        QCOMPARE(said(result.error), withRoot(error, tree));
    }

    void deleteFile_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("remaining"); // the game directory afterwards
        QTest::newRow("file in other case") << QByteArray("game\\Ordinary.BM2") << ""
                                            << "disp.bm2 | filelink.bm2 | folder.bm2 | nolink.bm2";
        QTest::newRow("link: the link only") << QByteArray("game\\FILELINK.bm2") << ""
                                             << "disp.bm2 | folder.bm2 | nolink.bm2 | ordinary.bm2";
        QTest::newRow("broken link") << QByteArray("game\\nolink.bm2") << ""
                                     << "disp.bm2 | filelink.bm2 | folder.bm2 | ordinary.bm2";
        QTest::newRow("read-only file")
            << QByteArray("game\\disp.bm2") << "{root}/game/disp.bm2: the file is read-only"
            << "disp.bm2 | filelink.bm2 | folder.bm2 | nolink.bm2 | ordinary.bm2";
        QTest::newRow("directory")
            << QByteArray("game\\Folder.bm2") << "{root}/game/folder.bm2: Is a directory"
            << "disp.bm2 | filelink.bm2 | folder.bm2 | nolink.bm2 | ordinary.bm2";
        QTest::newRow("missing")
            << QByteArray("game\\gone.bm2") << "{root}/game/gone.bm2: No such file or directory"
            << "disp.bm2 | filelink.bm2 | folder.bm2 | nolink.bm2 | ordinary.bm2";
    }
    void deleteFile() {
        QFETCH(QByteArray, path);
        QFETCH(QString, error);
        QFETCH(QString, remaining);
        const Install tree;
        tree.file("game/ordinary.bm2", "target");
        tree.link("game/filelink.bm2", "ordinary.bm2");
        tree.link("game/nolink.bm2", "nothing.bm2");
        tree.directory("game/folder.bm2");
        tree.mode("game/disp.bm2", 0444);
        SystemFileServices files = tree.services();
        QCOMPARE(said(files.deleteFile(text(path))), withRoot(error, tree));
        QCOMPARE(listed(tree.names("game")), remaining);
        if (remaining.contains("ordinary.bm2"))
            QCOMPARE(tree.read("game/ordinary.bm2"), std::string("target"));
    }

    // Installing into a large directory that holds every target in another case reads that
    // directory once, not once per file.
    void largeDirectoryIsReadOnce() {
        const Install tree;
        for (int i = 0; i < 2000; ++i)
            tree.file("game/other" + std::to_string(i) + ".bm2");
        for (int i = 0; i < 52; ++i) {
            tree.file("pack/queladdon/file" + std::to_string(i) + ".bm2", "new");
            tree.file("game/FILE" + std::to_string(i) + ".BM2", "old");
        }
        SystemFileServices files = tree.services();
        for (int i = 0; i < 52; ++i) {
            const std::string name = "file" + std::to_string(i) + ".bm2";
            QCOMPARE(said(files.copyFile("pack\\queladdon\\" + name, "game\\" + name)), QString());
        }
        QCOMPARE(files.directoryScans(), std::size_t{1});
        QCOMPARE(tree.names("game").size(), std::size_t{2000 + 52 + 1});
        QCOMPARE(tree.read("game/FILE51.BM2"), std::string("new"));
    }

    // What another program does in the game directory is seen at the next call.
    void changesByOthersAreSeen() {
        const Install tree;
        tree.file("game/A.bm2");
        tree.file("game/a.bm2");
        // An old time, so that the next change is sure to show as a new one.
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        QCOMPARE(utimensat(AT_FDCWD, tree.at("game").c_str(), old, 0), 0);
        SystemFileServices files = tree.services();
        QCOMPARE(files.fileExists("game\\Ship.bm2").exists, false);
        tree.file("game/SHIP.BM2");
        QCOMPARE(files.fileExists("game\\Ship.bm2").exists, true);

        // Deleting one of two spellings leaves the other to be found.
        QCOMPARE(said(files.deleteFile("game\\A.BM2")), QString());
        QCOMPARE(files.fileExists("game\\A.BM2").exists, true);
        QCOMPARE(said(files.deleteFile("game\\A.BM2")), QString());
        QCOMPARE(files.fileExists("game\\A.BM2").exists, false);
        QCOMPARE(listed(tree.names("game")), QString("SHIP.BM2 | disp.bm2"));
        // Read once at first and once after the other program's change; its own deletes did
        // not make it read the directory again.
        QCOMPARE(files.directoryScans(), std::size_t{2});
    }
};

QObject* makePosixFilesTest() {
    return new PosixFilesTest;
}

#include "test_systemfiles.moc"
