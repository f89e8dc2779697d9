// The demo pack: quelvara-makepack writes every file that the catalogue names, where install
// looks for it, as a valid bitmap or sound of its own, at the size asked for, the same every run.

#include "addons/catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

using quelvara::addons::catalogue;

namespace {

// Reads without a bounds check: the caller must first make sure that the bytes reach at + 2, or at
// + 4 for u32.
quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Gives the program's exit code, or -1 if it did not start, ran past two minutes or crashed. The
// tests expect 0 or 2, so -1 cannot pass for either.
int makepack(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUELVARA_MAKEPACK), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

// Where a catalogue source such as "\queladdon\Disp.bm2" lies in the pack.
QString packFile(const QString& pack, std::string_view source) {
    // The source's leading backslash becomes the slash that joins it to the pack directory:
    // "/tmp/p" and "\queladdon\Disp.bm2" give "/tmp/p/queladdon/Disp.bm2".
    QString relative = QString::fromUtf8(source.data(), qsizetype(source.size()));
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return pack + relative;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers cannot tell
// the two apart.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An empty text if the bytes are a well-formed uncompressed 24-bit bitmap, else what is wrong.
QString bitmapFault(const QByteArray& b) {
    // The 54 bytes are the 14 of the file header and the 40 of the info header. This check has to
    // come first, because the reads below reach into both.
    if (b.size() < 54 || !b.startsWith("BM"))
        return QStringLiteral("no bitmap header");
    const quint32 w = u32(b, 18), h = u32(b, 22);
    // The pixel data must start at 54, straight after the headers, so there is no palette or gap
    // and the size sum below holds.
    if (u32(b, 14) != 40 || u16(b, 28) != 24 || u32(b, 30) != 0 || u32(b, 10) != 54)
        return QStringLiteral("not an uncompressed 24-bit bitmap");
    if (w < 16 || h < 16)
        return QStringLiteral("smaller than 16 x 16");
    // Each row is padded to a multiple of four bytes: a width of 17 takes 51 bytes, and (51 + 3) /
    // 4 * 4 makes 52.
    const qsizetype rows = qsizetype((3 * w + 3) / 4 * 4) * h;
    if (qsizetype(u32(b, 2)) != b.size() || b.size() != 54 + rows)
        return QStringLiteral("sizes in the header do not match the file");
    // Qt's own reader must agree with the header. An image that fails to load has size 0 x 0,
    // which cannot match sides of at least 16.
    if (QImage::fromData(b, "bmp").size() != QSize(int(w), int(h)))
        return QStringLiteral("does not read as an image");
    return {};
}

// The same for an 8 kHz 8-bit mono PCM sound of at least a tenth of a second.
QString soundFault(const QByteArray& b) {
    // The eight bytes at 8 are the WAVE form type and the id of the "fmt " chunk, whose trailing
    // space counts.
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "WAVEfmt ")
        return QStringLiteral("no RIFF WAVE header");
    // The values depend on each other: 8000 samples a second of one channel and one byte make 8000
    // bytes a second in blocks of 1. The format chunk's length of 16 puts the data chunk at 20 +
    // 16 = 36.
    if (u32(b, 16) != 16 || u16(b, 20) != 1 || u16(b, 22) != 1 || u32(b, 24) != 8000 ||
        u32(b, 28) != 8000 || u16(b, 32) != 1 || u16(b, 34) != 8)
        return QStringLiteral("not 8 kHz 8-bit mono PCM");
    if (b.mid(36, 4) != "data")
        return QStringLiteral("no data chunk");
    const quint32 samples = u32(b, 40);
    // The RIFF size leaves out its own first 8 bytes and the data size the whole 44-byte header. A
    // sound of 800 samples is thus a file of 844 bytes with 836 and 800 in these fields; a further
    // chunk after the data would fail here.
    if (qsizetype(u32(b, 4)) != b.size() - 8 || qsizetype(samples) != b.size() - 44)
        return QStringLiteral("chunk sizes do not match the file");
    // One byte a sample at 8000 a second makes 800 samples a tenth of a second.
    if (samples < 800)
        return QStringLiteral("shorter than 0.1 s");
    return {};
}

// The ending decides alone and in this letter case: whatever does not end in ".wa2" has to be a
// bitmap.
QString fault(std::string_view source, const QByteArray& b) {
    return source.ends_with(".wa2") ? soundFault(b) : bitmapFault(b);
}

} // namespace

// The pack in pack_ is written once, without a size, and the tests only read it; those that need
// another run write to a directory of their own.
class MakepackTest : public QObject {
    Q_OBJECT

    QTemporaryDir pack_;

private slots:
    // Qt Test calls this before the other tests and skips them if it fails, so they can rely on a
    // finished pack.
    void initTestCase() {
        QVERIFY(pack_.isValid());
        QCOMPARE(makepack({pack_.path()}), 0);
    }

    void everyCatalogueFile_data() {
        QTest::addColumn<QString>("source");
        // The source's data() is used as a C string for the row name, so the catalogue's texts
        // must end in a null character, as string literals do.
        for (const auto& group : catalogue)
            for (const auto& option : group.options)
                for (const auto& file : option.files)
                    QTest::newRow(file.source.data())
                        << QString::fromUtf8(file.source.data(), qsizetype(file.source.size()));
    }
    void everyCatalogueFile() {
        QFETCH(QString, source);
        const std::string s = source.toStdString();
        const QByteArray b = bytes(packFile(pack_.path(), s));
        QVERIFY2(!b.isEmpty(), "missing");
        const QString wrong = fault(s, b);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A file copied to the wrong name must show: no two stand-ins are alike.
    void filesAreDistinct() {
        // Keyed by content, with the first file's name as the value for the message. A source
        // listed twice in the catalogue would fail as alike to itself, and so would two missing
        // files, which both read as empty.
        QHash<QByteArray, QString> seen;
        for (const auto& group : catalogue)
            for (const auto& option : group.options)
                for (const auto& file : option.files) {
                    const QString name = QString::fromUtf8(file.source.data());
                    const QByteArray b = bytes(packFile(pack_.path(), file.source));
                    QVERIFY2(!seen.contains(b),
                             qPrintable(name + QLatin1String(" is alike to ") + seen.value(b)));
                    seen.insert(b, name);
                }
    }

    void sameEveryRun() {
        // The second run goes to another directory, so a pack whose bytes depended on its path
        // would fail too. Two missing files would compare equal here; everyCatalogueFile() is what
        // notices those.
        QTemporaryDir again;
        QCOMPARE(makepack({again.path()}), 0);
        for (const auto& group : catalogue)
            for (const auto& option : group.options)
                for (const auto& file : option.files)
                    QVERIFY2(bytes(packFile(pack_.path(), file.source)) ==
                                 bytes(packFile(again.path(), file.source)),
                             file.source.data());
    }

    void size_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<qint64>("tolerance"); // how far a file may be off
        // The tolerance is one per cent, because a bitmap grows by whole padded rows and cannot
        // meet every size exactly. The two rows also cover both ways of writing the option.
        QTest::newRow("100 kB") << QStringList{"--size", "100000"} << qint64(100000)
                                << qint64(1000);
        QTest::newRow("1 MB, one argument")
            << QStringList{"--size=1000000"} << qint64(1000000) << qint64(10000);
        // Below the smallest file of each kind the files keep their smallest size.
        QTest::newRow("below the minimum")
            << QStringList{"--size", "10"} << qint64(0) << qint64(-1);
    }
    void size() {
        QFETCH(QStringList, flags);
        QFETCH(qint64, asked);
        QFETCH(qint64, tolerance);
        QTemporaryDir dir;
        QCOMPARE(makepack(QStringList{dir.path()} + flags), 0);
        for (const auto& group : catalogue)
            for (const auto& option : group.options)
                for (const auto& file : option.files) {
                    const QByteArray b = bytes(packFile(dir.path(), file.source));
                    const QString wrong = fault(file.source, b);
                    QVERIFY2(wrong.isEmpty(), qPrintable(QString::fromUtf8(file.source.data()) +
                                                         QLatin1String(": ") + wrong));
                    // A tolerance of -1 marks the row below the minimum, where the size asked for
                    // cannot be met. Its files must instead equal those in pack_, so a run without
                    // --size has to give the smallest files as well.
                    if (tolerance >= 0)
                        QVERIFY2(qAbs(b.size() - asked) <= tolerance,
                                 qPrintable(QStringLiteral("%1 is %2 bytes")
                                                .arg(QString::fromUtf8(file.source.data()))
                                                .arg(b.size())));
                    else
                        QCOMPARE(b, bytes(packFile(pack_.path(), file.source)));
                }
    }

    void badArguments_data() {
        QTest::addColumn<QStringList>("args"); // %1 stands for a fresh pack directory
        QTest::newRow("no pack directory") << QStringList{};
        QTest::newRow("two pack directories") << QStringList{"%1", "%1-other"};
        QTest::newRow("size without a number") << QStringList{"%1", "--size"};
        QTest::newRow("size of nothing") << QStringList{"%1", "--size", "0"};
        QTest::newRow("size in words") << QStringList{"%1", "--size", "large"};
        QTest::newRow("size with a unit") << QStringList{"%1", "--size=10k"};
        QTest::newRow("unknown option") << QStringList{"%1", "--fast"};
    }
    void badArguments() {
        QFETCH(QStringList, args);
        QTemporaryDir parent;
        // Only the parent directory exists at this point. The pack path itself is new, so finding
        // it after the run means that the program created it.
        const QString pack = parent.filePath(QStringLiteral("pack"));
        args.replaceInStrings(QStringLiteral("%1"), pack);
        // The status must be exactly 2, which sets a refusal apart from a crash or a timeout, both
        // -1 from makepack().
        QCOMPARE(makepack(args), 2);
        QVERIFY2(!QFileInfo::exists(pack), "a refused run must write nothing");
    }
};

QTEST_GUILESS_MAIN(MakepackTest)
#include "test_makepack.moc"
