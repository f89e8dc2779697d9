// Path texts in the game's form: how they are taken apart, and how they reach real files in a
// small tree (names regardless of letter case, drive letters through a Wine prefix of its own).

#include "platform/posixpaths.h"

#include "fixture.h"

#include <QTest>

#include <filesystem>

using namespace quelvara::platform;
using Kind = PathText::Kind;
using Outcome = Resolution::Outcome;

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Outcome)

namespace {

std::string text(const QByteArray& bytes) {
    return std::string(bytes.constData(), bytes.size());
}

std::string canonical(const std::string& path) {
    return std::filesystem::weakly_canonical(path).string();
}

// game/            a directory with several spellings of one name and names in other scripts
// prefix/          a Wine prefix whose c: leads to drive_c, d: nowhere and f: to a file
struct Disk : Tree {
    Disk() {
        directory("game");
        for (const char* name : {"Prizes.bm2", "prizes.bm2", "PRIZES.bm2", "DISP.BM2",
                                 "\xc3\x89t\xc3\xa9.bm2", "\xc3\x84rger.wa2", "\xe4\xb8\xad.bmp"})
            file(std::string("game/") + name);
        directory("game/Sub");
        file("game/Sub/x");
        link("game/loop", "loop");
        directory("prefix");
        directory("prefix/dosdevices");
        directory("prefix/drive_c");
        directory("prefix/drive_c/Games");
        directory("prefix/drive_c/Games/SubSpace");
        file("prefix/drive_c/Games/SubSpace/disp.bm2");
        file("prefix/marker");
        link("prefix/dosdevices/c:", "../drive_c");
        link("prefix/dosdevices/d:", "../nowhere");
        link("prefix/dosdevices/f:", "../marker");
    }
    MappingContext context() const { return {root(), at("prefix")}; }
};

} // namespace

class PathMapTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<char>("drive");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("error");
        const QStringList none;
        QTest::newRow("drive path") << QByteArray("C:\\Games\\SubSpace\\disp.bm2") << Kind::Drive
                                    << 'c' << QStringList{"Games", "SubSpace", "disp.bm2"} << false;
        QTest::newRow("small letter, slash")
            << QByteArray("c:/x") << Kind::Drive << 'c' << QStringList{"x"} << false;
        QTest::newRow("letter alone") << QByteArray("C:") << Kind::Drive << 'c' << none << false;
        QTest::newRow("drive root joined")
            << QByteArray("C:\\\\x") << Kind::Drive << 'c' << QStringList{"x"} << false;
        QTest::newRow("letter without separator")
            << QByteArray("D:x") << Kind::Drive << 'd' << QStringList{"x"} << false;
        QTest::newRow("digit is no drive")
            << QByteArray("1:\\x") << Kind::Relative << '\0' << QStringList{"1:", "x"} << false;
        QTest::newRow("posix directory and literal")
            << QByteArray("/home/p/.wine/drive_c/SubSpace\\disp.bm2") << Kind::Absolute << '\0'
            << QStringList{"home", "p", ".wine", "drive_c", "SubSpace", "disp.bm2"} << false;
        QTest::newRow("empty base and literal") << QByteArray("\\disp.bm2") << Kind::Absolute
                                                << '\0' << QStringList{"disp.bm2"} << false;
        QTest::newRow("empty") << QByteArray("") << Kind::Relative << '\0' << none << false;
        QTest::newRow("prompt and literal")
            << QByteArray("Your Subspace Path . .\\disp.bm2") << Kind::Relative << '\0'
            << QStringList{"Your Subspace Path . .", "disp.bm2"} << false;
        QTest::newRow("runs and mixed separators") << QByteArray("a\\\\//b\\/") << Kind::Relative
                                                   << '\0' << QStringList{"a", "b"} << false;
        QTest::newRow("dot names kept") << QByteArray("..\\a\\.\\b") << Kind::Relative << '\0'
                                        << QStringList{"..", "a", ".", "b"} << false;
        QTest::newRow("blanks kept")
            << QByteArray(" x \\ y") << Kind::Relative << '\0' << QStringList{" x ", " y"} << false;
        QTest::newRow("NUL") << QByteArray("C:\\a\0b", 6) << Kind::Relative << '\0' << none << true;
        QTest::newRow("longest name") << QByteArray(255, 'n') << Kind::Relative << '\0'
                                      << QStringList{QString(255, 'n')} << false;
        QTest::newRow("name too long")
            << QByteArray(256, 'n') << Kind::Relative << '\0' << none << true;
        QByteArray longPath;
        while (longPath.size() < 5000)
            longPath += "\\aaaaaaaaa";
        QTest::newRow("path too long") << longPath << Kind::Relative << '\0' << none << true;
    }
    void parse() {
        QFETCH(QByteArray, text);
        QFETCH(Kind, kind);
        QFETCH(char, drive);
        QFETCH(QStringList, names);
        QFETCH(bool, error);
        const ParsedPath parsed = parsePath(::text(text));
        QCOMPARE(parsed.error.has_value(), error);
        if (error)
            return;
        QCOMPARE(parsed.path.kind, kind);
        QCOMPARE(parsed.path.drive, drive);
        QStringList got;
        for (const std::string& name : parsed.path.components)
            got << QString::fromStdString(name);
        QCOMPARE(got, names);
    }

    // Which entry a text reaches; `expected` is relative to the tree, and drive_c is reached
    // through the prefix's link.
    void resolveOnDisk_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("exact spelling wins")
            << QByteArray("game\\prizes.bm2") << Outcome::Found << QByteArray("game/prizes.bm2");
        QTest::newRow("exact spelling wins, capital")
            << QByteArray("game\\Prizes.bm2") << Outcome::Found << QByteArray("game/Prizes.bm2");
        QTest::newRow("several variants: smallest in byte order")
            << QByteArray("game\\PRIZES.BM2") << Outcome::Found << QByteArray("game/PRIZES.bm2");
        QTest::newRow("one variant reused")
            << QByteArray("game\\disp.bm2") << Outcome::Found << QByteArray("game/DISP.BM2");
        QTest::newRow("new name as given")
            << QByteArray("game\\New.bm2") << Outcome::Absent << QByteArray("game/New.bm2");
        QTest::newRow("directories regardless of case")
            << QByteArray("GAME/sub\\X") << Outcome::Found << QByteArray("game/Sub/x");
        QTest::newRow("\xc3\xa9 finds \xc3\x89")
            << QByteArray("game\\\xc3\xa9t\xc3\xa9.BM2") << Outcome::Found
            << QByteArray("game/\xc3\x89t\xc3\xa9.bm2");
        QTest::newRow("\xc3\xa4 finds \xc3\x84")
            << QByteArray("game\\\xc3\xa4RGER.wa2") << Outcome::Found
            << QByteArray("game/\xc3\x84rger.wa2");
        QTest::newRow("CJK with other case of extension")
            << QByteArray("game\\\xe4\xb8\xad.BMP") << Outcome::Found
            << QByteArray("game/\xe4\xb8\xad.bmp");
        QTest::newRow("trailing blank is another directory")
            << QByteArray("game \\disp.bm2") << Outcome::MissingDirectory << QByteArray("game ");
        QTest::newRow("file on the way")
            << QByteArray("game\\disp.bm2\\x") << Outcome::MissingDirectory
            << QByteArray("game/DISP.BM2");
        QTest::newRow("missing directory")
            << QByteArray("nogame\\disp.bm2") << Outcome::MissingDirectory << QByteArray("nogame");
        QTest::newRow("prompt as game directory")
            << QByteArray("Your Subspace Path . .\\disp.bm2") << Outcome::MissingDirectory
            << QByteArray("Your Subspace Path . .");
        QTest::newRow("empty: the working directory")
            << QByteArray("") << Outcome::Directory << QByteArray("");
        QTest::newRow("dot at the end")
            << QByteArray("game\\.") << Outcome::Directory << QByteArray("game");
        QTest::newRow("dot-dot in the middle") << QByteArray("game\\Sub\\..\\DISP.bm2")
                                               << Outcome::Found << QByteArray("game/DISP.BM2");
        QTest::newRow("drive letter")
            << QByteArray("C:\\Games\\SubSpace\\DISP.bm2") << Outcome::Found
            << QByteArray("prefix/drive_c/Games/SubSpace/disp.bm2");
        QTest::newRow("drive letter, small, slashes, case")
            << QByteArray("c:/games//subspace\\") << Outcome::Found
            << QByteArray("prefix/drive_c/Games/SubSpace");
        QTest::newRow("drive root joined with literal")
            << QByteArray("C:\\\\Games") << Outcome::Found << QByteArray("prefix/drive_c/Games");
        QTest::newRow("drive alone")
            << QByteArray("C:") << Outcome::Directory << QByteArray("prefix/drive_c");
        // The parent of drive_c, not of the link in dosdevices.
        QTest::newRow("dot-dot above a drive's top")
            << QByteArray("C:\\..\\MARKER") << Outcome::Found << QByteArray("prefix/marker");
        QTest::newRow("drive leading nowhere") << QByteArray("D:\\x") << Outcome::MissingDirectory
                                               << QByteArray("prefix/dosdevices/d:");
        QTest::newRow("drive alone, leading nowhere")
            << QByteArray("D:") << Outcome::MissingDirectory << QByteArray("prefix/dosdevices/d:");
        QTest::newRow("drive alone, leading to a file")
            << QByteArray("F:") << Outcome::MissingDirectory << QByteArray("prefix/marker");
    }
    void resolveOnDisk() {
        QFETCH(QByteArray, text);
        QFETCH(Outcome, outcome);
        QFETCH(QByteArray, expected);
        const Disk disk;
        NameFinder finder;
        const Resolution r = resolve(::text(text), disk.context(), finder);
        QCOMPARE(r.outcome, outcome);
        QCOMPARE(canonical(r.native), canonical(disk.at(::text(expected))));
    }

    void mappingErrors_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("withPrefix");
        QTest::addColumn<QString>("error"); // {root} stands for the tree
        QTest::newRow("unmapped letter")
            << QByteArray("Q:\\Games\\disp.bm2") << true
            << "drive Q: has no mapping in the Wine prefix {root}/prefix";
        QTest::newRow("no prefix at all")
            << QByteArray("c:\\x") << false << "drive C: has no mapping: no Wine prefix is known";
        QTest::newRow("link circle on the way")
            << QByteArray("game\\loop\\x") << true
            << "{root}/game/loop/x: Too many levels of symbolic links";
        QTest::newRow("NUL") << QByteArray("game\\a\0b", 8) << true
                             << "the path holds a NUL character";
    }
    void mappingErrors() {
        QFETCH(QByteArray, text);
        QFETCH(bool, withPrefix);
        QFETCH(QString, error);
        const Disk disk;
        MappingContext context = disk.context();
        if (!withPrefix)
            context.winePrefix.clear();
        NameFinder finder;
        const Resolution r = resolve(::text(text), context, finder);
        QCOMPARE(r.outcome, Outcome::Failed);
        QCOMPARE(QString::fromStdString(r.error),
                 error.replace("{root}", QString::fromStdString(disk.root())));
    }

    // A relative text climbs out of the working directory as the system would.
    void relativeAboveWorkingDirectory() {
        const Disk disk;
        NameFinder finder;
        const MappingContext inGame{disk.at("game/Sub"), {}};
        const Resolution r = resolve("..\\..\\game\\disp.bm2", inGame, finder);
        QCOMPARE(r.outcome, Outcome::Found);
        QCOMPARE(canonical(r.native), canonical(disk.at("game/DISP.BM2")));
    }

    // An empty WINEPREFIX counts as none, as it does for Wine.
    void winePrefixFromEnvironment() {
        const QByteArray prefix = qgetenv("WINEPREFIX"), home = qgetenv("HOME");
        const bool hadPrefix = qEnvironmentVariableIsSet("WINEPREFIX");
        qputenv("WINEPREFIX", "/srv/games/prefix");
        qputenv("HOME", "/home/p");
        const std::string set = winePrefix();
        qputenv("WINEPREFIX", "");
        const std::string empty = winePrefix();
        hadPrefix ? qputenv("WINEPREFIX", prefix) : qunsetenv("WINEPREFIX");
        qputenv("HOME", home);
        QCOMPARE(set, std::string("/srv/games/prefix"));
        QCOMPARE(empty, std::string("/home/p/.wine"));
    }
};

QObject* makePathMapTest() {
    return new PathMapTest;
}

#include "test_pathmap.moc"
