// The committed artwork: every image keeps the size and the file format that the windows and
// the program file rely on, the icon's two files show the same picture, and quelvara-drawart
// draws the same bytes on every run and has not been changed without redrawing.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <optional>

namespace {

QString asset(const QString& name) {
    return QDir(QStringLiteral(QUELVARA_ASSETS_DIR)).filePath(name);
}

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// What a JPEG's frame header says: the bits a sample and, for each colour component, its
// sampling factors across and down (1 x 1 for all three is colour at full resolution).
struct JpegFrame {
    int precision = 0;
    struct Component {
        int id, across, down;
    };
    QList<Component> components;
};

// The first frame header, if it is a baseline (SOF0) or progressive (SOF2) one and lies before
// the image data.
std::optional<JpegFrame> jpegFrame(const QByteArray& b) {
    if (!b.startsWith("\xff\xd8"))
        return std::nullopt;
    for (qsizetype at = 2; at + 4 <= b.size();) {
        if (quint8(b[at]) != 0xff)
            return std::nullopt;
        const quint8 marker = quint8(b[at + 1]);
        if (marker == 0xff) { // fill byte before a marker
            ++at;
            continue;
        }
        const qsizetype length = qFromBigEndian<quint16>(b.constData() + at + 2);
        if (length < 2 || at + 2 + length > b.size())
            return std::nullopt;
        if (marker == 0xc0 || marker == 0xc2) {
            const qsizetype p = at + 4;
            if (length < 8)
                return std::nullopt;
            JpegFrame f{quint8(b[p]), {}};
            const int count = quint8(b[p + 5]);
            if (length != 8 + 3 * count)
                return std::nullopt;
            for (int i = 0; i < count; ++i) {
                const quint8 sampling = quint8(b[p + 7 + 3 * i]);
                f.components.append({quint8(b[p + 6 + 3 * i]), sampling >> 4, sampling & 0x0f});
            }
            return f;
        }
        // C1 to CF but for C4, C8 and CC are the other kinds of frame (lossless, arithmetic...).
        const bool otherFrame =
            marker >= 0xc1 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (otherFrame || marker == 0xda) // or image data before any frame
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void images_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("intro background")
            << "intro-background.jpg" << QByteArray("jpeg") << QSize(425, 283);
        QTest::newRow("close") << "close.jpg" << QByteArray("jpeg") << QSize(20, 20);
        QTest::newRow("minimise") << "minimise.jpg" << QByteArray("jpeg") << QSize(20, 20);
        QTest::newRow("next, plain") << "next-off.jpg" << QByteArray("jpeg") << QSize(171, 92);
        QTest::newRow("next, lit") << "next-on.jpg" << QByteArray("jpeg") << QSize(171, 92);
        QTest::newRow("main background")
            << "main-background.jpg" << QByteArray("jpeg") << QSize(567, 567);
        QTest::newRow("official banner")
            << "banner-official.bmp" << QByteArray("bmp") << QSize(12, 8);
        QTest::newRow("cadet banner") << "banner-cadet.bmp" << QByteArray("bmp") << QSize(12, 8);
        QTest::newRow("turret banner, lower")
            << "banner-turret-lower.bmp" << QByteArray("bmp") << QSize(12, 8);
        QTest::newRow("turret banner, top")
            << "banner-turret-top.bmp" << QByteArray("bmp") << QSize(12, 8);
        QTest::newRow("window icon") << "quelvara.png" << QByteArray("png") << QSize(32, 32);
        QTest::newRow("file icon") << "quelvara.ico" << QByteArray("ico") << QSize(32, 32);
    }
    void images() {
        QFETCH(QString, file);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QImageReader reader(asset(file));
        QCOMPARE(reader.format(), format); // by content, not by name
        const QImage img = reader.read();
        QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(img.size(), size);
    }

    // Every JPEG is 24-bit colour at full resolution: three components of 8 bits, each sampled
    // once a pixel (4:4:4). The usual 4:2:0 halves the colour resolution and turns the small red
    // crosses pink.
    void jpegFullColour_data() {
        QTest::addColumn<QString>("file");
        for (const char* file : {"intro-background.jpg", "close.jpg", "minimise.jpg",
                                 "next-off.jpg", "next-on.jpg", "main-background.jpg"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }
    void jpegFullColour() {
        QFETCH(QString, file);
        const std::optional<JpegFrame> frame = jpegFrame(bytes(asset(file)));
        QVERIFY2(frame, "no baseline or progressive frame header before the image data");
        QCOMPARE(frame->precision, 8);
        QCOMPARE(frame->components.size(), 3);
        for (const JpegFrame::Component& c : frame->components) {
            const QByteArray what = "component " + QByteArray::number(c.id) + " sampled " +
                                    QByteArray::number(c.across) + "x" + QByteArray::number(c.down);
            QVERIFY2(c.across == 1 && c.down == 1, what.constData());
        }
    }

    // The banner files are 8-bit bitmaps whose header states the palette size itself.
    void bannerPalettes_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("colours");
        QTest::addColumn<bool>("blackFirstColumn");
        QTest::newRow("official") << "banner-official.bmp" << 256 << true;
        QTest::newRow("cadet") << "banner-cadet.bmp" << 11 << true;
        QTest::newRow("turret, lower") << "banner-turret-lower.bmp" << 11 << false;
        QTest::newRow("turret, top") << "banner-turret-top.bmp" << 11 << false;
    }
    void bannerPalettes() {
        QFETCH(QString, file);
        QFETCH(int, colours);
        QFETCH(bool, blackFirstColumn);
        const QByteArray b = bytes(asset(file));
        QVERIFY(b.size() >= 54);
        QVERIFY(b.startsWith("BM"));
        QCOMPARE(u32(b, 14), 40u); // BITMAPINFOHEADER
        QCOMPARE(u16(b, 28), quint16(8));
        QCOMPARE(u32(b, 30), 0u); // uncompressed
        QCOMPARE(u32(b, 46), quint32(colours));
        const quint32 pixels = 14 + 40 + 4 * quint32(colours);
        QCOMPARE(u32(b, 10), pixels);
        QCOMPARE(qsizetype(u32(b, 2)), b.size());
        QCOMPARE(b.size(), qsizetype(pixels + 12 * 8));

        const QImage img = QImage::fromData(b, "bmp");
        QCOMPARE(img.format(), QImage::Format_Indexed8);
        QCOMPARE(img.colorCount(), colours);
        if (blackFirstColumn)
            for (int y = 0; y < img.height(); ++y)
                QCOMPARE(img.pixel(0, y), qRgb(0, 0, 0));
    }

    // The program file's icon and the window icon are one picture: the ICO's colour bits and
    // mask must give exactly the PNG's pixels.
    void iconFilesAgree() {
        const QByteArray ico = bytes(asset(QStringLiteral("quelvara.ico")));
        QVERIFY(ico.size() >= 22);
        QCOMPARE(u16(ico, 2), quint16(1)); // an icon
        QCOMPARE(u16(ico, 4), quint16(1)); // one image
        QCOMPARE(quint8(ico[8]), quint8(16));
        QCOMPARE(u16(ico, 12), quint16(4)); // bits a pixel
        const QImage fromIco = QImage::fromData(ico, "ico").convertToFormat(QImage::Format_ARGB32);
        const QImage fromPng =
            QImage(asset(QStringLiteral("quelvara.png"))).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!fromIco.isNull() && !fromPng.isNull());
        QVERIFY(fromPng.hasAlphaChannel());
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb a = fromIco.pixel(x, y), b = fromPng.pixel(x, y);
                // Transparent pixels agree whatever colour they carry.
                if (qAlpha(a) == 0 && qAlpha(b) == 0)
                    continue;
                if (a != b)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2: ico %3, png %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(a, 8, 16, QLatin1Char('0'))
                                         .arg(b, 8, 16, QLatin1Char('0'))));
            }
    }

    // Two runs draw the same bytes; the pictures without lettering, which no installed font
    // can change, are also the ones committed.
    void drawingIsRepeatable() {
        QTemporaryDir first, second;
        QVERIFY(first.isValid() && second.isValid());
        for (const QTemporaryDir* dir : {&first, &second}) {
            QProcess p;
            p.start(QStringLiteral(QUELVARA_DRAWART), {dir->path()});
            QVERIFY(p.waitForFinished(120000));
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                     p.readAllStandardError().constData());
        }
        const QStringList drawn = QDir(first.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(drawn,
                 QStringList({"banner-cadet.bmp", "banner-official.bmp", "banner-turret-lower.bmp",
                              "banner-turret-top.bmp", "close.jpg", "intro-background.jpg",
                              "main-background.jpg", "minimise.jpg", "next-off.jpg", "next-on.jpg",
                              "quelvara.ico", "quelvara.png"}));
        const QStringList unlettered = {
            "intro-background.jpg",  "close.jpg",        "minimise.jpg",
            "banner-official.bmp",   "banner-cadet.bmp", "banner-turret-lower.bmp",
            "banner-turret-top.bmp", "quelvara.ico",     "quelvara.png"};
        for (const QString& name : drawn) {
            const QByteArray once = bytes(QDir(first.path()).filePath(name));
            QVERIFY2(!once.isEmpty(), qPrintable(name));
            QVERIFY2(once == bytes(QDir(second.path()).filePath(name)),
                     qPrintable(name + QLatin1String(" differs between two runs")));
            if (unlettered.contains(name))
                QVERIFY2(once == bytes(asset(name)),
                         qPrintable(name + QLatin1String(" is not what quelvara-drawart draws: "
                                                         "redraw assets/ and commit")));
        }
    }
};

QTEST_GUILESS_MAIN(ArtworkTest)
#include "test_artwork.moc"
