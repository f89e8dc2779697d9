// The program file's resources as the resource compiler builds them from the script that the
// build writes from assets/quelvara.rc.in: the version record that Windows shows in the file's
// properties (its fields filled in from the project version), and the 16-colour icon.
// The script is compiled to a .res file and the binary is read back, so a typo in a number, a
// stray terminator in a string or a wrong icon depth shows here rather than on a player's desktop.

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <optional>
#include <vector>

namespace {

constexpr quint16 rtIcon = 3, rtVersion = 16, rtGroupIcon = 14;

// One entry of a .res file. Types and names given as text (like IDI_ICON1) have no ordinal.
struct Resource {
    std::optional<quint16> type, name;
    QString typeText, nameText;
    quint16 language = 0;
    QByteArray data;
};

quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qsizetype align4(qsizetype v) {
    return (v + 3) & ~qsizetype(3);
}

// A NUL-terminated UTF-16 text at `at`; moves `at` past the terminator.
std::optional<QString> utf16z(const QByteArray& b, qsizetype& at, qsizetype end) {
    QString s;
    for (; at + 2 <= end; at += 2) {
        const quint16 c = u16(b, at);
        if (c == 0) {
            at += 2;
            return s;
        }
        s += QChar(c);
    }
    return std::nullopt;
}

// The ordinal or the text of a type or name field.
bool idField(const QByteArray& b, qsizetype& at, qsizetype end, std::optional<quint16>& ordinal,
             QString& text) {
    if (at + 4 <= end && u16(b, at) == 0xffff) {
        ordinal = u16(b, at + 2);
        at += 4;
        return true;
    }
    auto s = utf16z(b, at, end);
    text = s.value_or(QString());
    return s.has_value();
}

std::optional<std::vector<Resource>> parseRes(const QByteArray& b) {
    std::vector<Resource> out;
    for (qsizetype at = 0; at < b.size();) {
        if (at + 8 > b.size())
            return std::nullopt;
        const qsizetype dataSize = u32(b, at), headerSize = u32(b, at + 4);
        const qsizetype headerEnd = at + headerSize;
        if (headerSize < 32 || headerEnd + dataSize > b.size())
            return std::nullopt;
        Resource r;
        qsizetype p = at + 8;
        if (!idField(b, p, headerEnd, r.type, r.typeText) ||
            !idField(b, p, headerEnd, r.name, r.nameText))
            return std::nullopt;
        p = align4(p);
        if (p + 16 > headerEnd)
            return std::nullopt;
        r.language = u16(b, p + 6);
        r.data = b.mid(headerEnd, dataSize);
        // The file opens with an empty entry that only marks it as a 32-bit .res file.
        if (!(dataSize == 0 && r.type == quint16(0)))
            out.push_back(r);
        at = align4(headerEnd + dataSize);
    }
    return out;
}

// A node of the version record: a key, a text or binary value, and child nodes.
struct VersionNode {
    QString key;
    bool isText = false;
    quint16 valueLength = 0; // in characters for text, in bytes otherwise
    QByteArray value;
    std::vector<VersionNode> children;

    const VersionNode* child(const QString& k) const {
        for (const auto& c : children)
            if (c.key == k)
                return &c;
        return nullptr;
    }
};

std::optional<VersionNode> parseNode(const QByteArray& b, qsizetype at) {
    if (at + 6 > b.size())
        return std::nullopt;
    const qsizetype length = u16(b, at), end = at + length;
    if (length < 6 || end > b.size())
        return std::nullopt;
    VersionNode n;
    n.valueLength = u16(b, at + 2);
    n.isText = u16(b, at + 4) == 1;
    qsizetype p = at + 6;
    auto key = utf16z(b, p, end);
    if (!key)
        return std::nullopt;
    n.key = *key;
    p = align4(p);
    const qsizetype valueBytes = n.isText ? 2 * qsizetype(n.valueLength) : n.valueLength;
    if (p + valueBytes > end)
        return std::nullopt;
    n.value = b.mid(p, valueBytes);
    for (p = align4(p + valueBytes); p < end;) {
        auto c = parseNode(b, p);
        if (!c)
            return std::nullopt;
        p = align4(p + u16(b, p));
        n.children.push_back(std::move(*c));
    }
    return n;
}

// A text value with its one terminating NUL removed; a second NUL stays and fails the compare.
QString textValue(const VersionNode& n) {
    QString s;
    for (qsizetype i = 0; i + 1 < n.value.size(); i += 2)
        s += QChar(u16(n.value, i));
    if (s.endsWith(QChar(0)))
        s.chop(1);
    return s;
}

QString windres() {
    const QFileInfo configured(QStringLiteral(QUELVARA_WINDRES));
    if (configured.isFile() && configured.isExecutable())
        return configured.filePath();
    return QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-windres"));
}

} // namespace

class ResourcesTest : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    std::vector<Resource> resources_;
    std::optional<VersionNode> version_;

    const Resource* find(quint16 type) const {
        for (const auto& r : resources_)
            if (r.type == type)
                return &r;
        return nullptr;
    }

    const VersionNode* table() const {
        const VersionNode* info = version_->child(QStringLiteral("StringFileInfo"));
        return info && info->children.size() == 1 ? &info->children.front() : nullptr;
    }

private slots:
    void initTestCase() {
        const QString compiler = windres();
        if (compiler.isEmpty())
            QFAIL("No resource compiler: the program file's resources cannot be checked. Install "
                  "x86_64-w64-mingw32-windres (Debian package binutils-mingw-w64-x86-64).");
        QVERIFY(work_.isValid());
        const QString res = work_.filePath(QStringLiteral("quelvara.res"));
        // The script needs only the C preprocessor; the host compiler serves where the MinGW
        // compiler is not installed. It names the icon by its full path, so it compiles from
        // any directory, as a Windows build compiles it.
        QProcess p;
        p.setWorkingDirectory(work_.path());
        p.start(compiler,
                {QStringLiteral("--preprocessor=" QUELVARA_PREPROCESSOR),
                 QStringLiteral("--preprocessor-arg=-E"), QStringLiteral("--preprocessor-arg=-xc"),
                 QStringLiteral("--preprocessor-arg=-DRC_INVOKED"), QStringLiteral("-O"),
                 QStringLiteral("res"), QStringLiteral("-i"), QStringLiteral(QUELVARA_RC_FILE),
                 QStringLiteral("-o"), res});
        QVERIFY2(p.waitForFinished(60000), qPrintable(compiler + QLatin1String(" did not finish")));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));

        QFile f(res);
        QVERIFY(f.open(QIODevice::ReadOnly));
        auto parsed = parseRes(f.readAll());
        QVERIFY2(parsed, "the .res file does not parse");
        resources_ = std::move(*parsed);
        const Resource* v = find(rtVersion);
        QVERIFY2(v, "no version record");
        version_ = parseNode(v->data, 0);
        QVERIFY2(version_, "the version record does not parse");
        QCOMPARE(version_->key, QStringLiteral("VS_VERSION_INFO"));
    }

    void fixedVersion_data() {
        QTest::addColumn<int>("offset"); // of the most significant half in VS_FIXEDFILEINFO
        QTest::newRow("file version") << 8;
        QTest::newRow("product version") << 16;
    }
    void fixedVersion() {
        QFETCH(int, offset);
        const QByteArray& fixed = version_->value;
        QCOMPARE(fixed.size(), 52);
        QCOMPARE(u32(fixed, 0), 0xfeef04bdu);          // signature
        QCOMPARE(u32(fixed, offset), 0x00000000u);     // 0.0
        QCOMPARE(u32(fixed, offset + 4), 0x00000008u); // .0.8
    }

    void fileKind() {
        const QByteArray& fixed = version_->value;
        QCOMPARE(u32(fixed, 28) & u32(fixed, 24), 0x0u); // neither debug nor pre-release
        QCOMPARE(u32(fixed, 32), 0x40004u);              // for 32-bit Windows
        QCOMPARE(u32(fixed, 36), 0x1u);                  // an application
    }

    void stringTable() {
        const VersionNode* table = this->table();
        QVERIFY2(table, "StringFileInfo must hold exactly one table");
        QCOMPARE(table->key, QStringLiteral("040C04B0"));
    }

    void strings_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("company") << "CompanyName"
                                 << "[QuELvarA]";
        QTest::newRow("product") << "ProductName"
                                 << "Quelvara";
        QTest::newRow("file version") << "FileVersion"
                                      << "0.00.0008";
        QTest::newRow("product version") << "ProductVersion"
                                         << "0.00.0008";
        QTest::newRow("description") << "FileDescription"
                                     << "Quelvara add-on installer";
        QTest::newRow("internal name") << "InternalName"
                                       << "quelvara-addons";
        QTest::newRow("original name") << "OriginalFilename"
                                       << "quelvara-addons.exe";
    }
    void strings() {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const VersionNode* table = this->table();
        QVERIFY(table);
        const VersionNode* entry = table->child(key);
        QVERIFY2(entry, qPrintable(key + QLatin1String(" is missing")));
        QVERIFY(entry->isText);
        QCOMPARE(textValue(*entry), expected);
    }

    void translation() {
        const VersionNode* info = version_->child(QStringLiteral("VarFileInfo"));
        QVERIFY(info);
        const VersionNode* t = info->child(QStringLiteral("Translation"));
        QVERIFY(t);
        QCOMPARE(t->value.size(), 4);                // one language and code page pair
        QCOMPARE(u16(t->value, 0), quint16(0x040c)); // French
        QCOMPARE(u16(t->value, 2), quint16(1200));   // Unicode
        // The resources themselves are filed under the same language as the record.
        QCOMPARE(find(rtVersion)->language, quint16(0x040c));
        QCOMPARE(find(rtGroupIcon)->language, quint16(0x040c));
    }

    void icon() {
        const Resource* group = find(rtGroupIcon);
        QVERIFY2(group, "no icon group");
        const QByteArray& g = group->data;
        QCOMPARE(g.size(), 6 + 14);
        QCOMPARE(u16(g, 2), quint16(1)); // an icon, not a cursor
        QCOMPARE(u16(g, 4), quint16(1)); // one image
        QCOMPARE(quint8(g[6]), quint8(32));
        QCOMPARE(quint8(g[7]), quint8(32));
        QCOMPARE(quint8(g[8]), quint8(16)); // colours
        QCOMPARE(u16(g, 10), quint16(1));   // planes
        QCOMPARE(u16(g, 12), quint16(4));   // bits a pixel
        const quint16 id = u16(g, 18);

        const Resource* image = nullptr;
        for (const auto& r : resources_)
            if (r.type == rtIcon && r.name == id)
                image = &r;
        QVERIFY2(image, "the icon group names an image that is not there");
        const QByteArray& bmp = image->data;
        QCOMPARE(qsizetype(u32(g, 14)), bmp.size());
        // BITMAPINFOHEADER, a 16-entry palette, 4-bit pixels and the 1-bit mask.
        QCOMPARE(bmp.size(), 40 + 16 * 4 + 32 * 16 + 32 * 4);
        QCOMPARE(u32(bmp, 0), 40u);
        QCOMPARE(u32(bmp, 4), 32u);
        QCOMPARE(u32(bmp, 8), 64u); // pixels and mask stacked
        QCOMPARE(u16(bmp, 14), quint16(4));
    }
};

QTEST_GUILESS_MAIN(ResourcesTest)
#include "test_resources.moc"
