// The one rule for comparing file names: letter case in any script, the bytes that are not
// UTF-8, and that the folded key agrees with the comparison.

#include "platform/namerule.h"

#include <QTest>

using namespace quelvara::platform;

class NameRuleTest : public QObject {
    Q_OBJECT
private slots:
    void compare_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("ascii case") << QByteArray("Prizes.bm2") << QByteArray("prizes.BM2") << true;
        QTest::newRow("other name") << QByteArray("mine1.wa2") << QByteArray("mines1.wa2") << false;
        QTest::newRow("blank is part of the name")
            << QByteArray("Walls ") << QByteArray("walls") << false;
        QTest::newRow("é É") << QByteArray("\xc3\xa9t\xc3\xa9.bm2")
                             << QByteArray("\xc3\x89T\xc3\x89.BM2") << true;
        QTest::newRow("Ä ä") << QByteArray("\xc3\x84") << QByteArray("\xc3\xa4") << true;
        QTest::newRow("é is not e") << QByteArray("\xc3\xa9") << QByteArray("e") << false;
        QTest::newRow("Cyrillic") << QByteArray("\xd0\x94\xd0\x98\xd0\xa1\xd0\x9f")
                                  << QByteArray("\xd0\xb4\xd0\xb8\xd1\x81\xd0\xbf") << true;
        QTest::newRow("Greek final sigma")
            << QByteArray("\xcf\x82") << QByteArray("\xce\xa3") << true;
        QTest::newRow("long s") << QByteArray("\xc5\xbf") << QByteArray("S") << true;
        QTest::newRow("Kelvin sign") << QByteArray("\xe2\x84\xaa") << QByteArray("k") << true;
        QTest::newRow("dotless i stays apart")
            << QByteArray("\xc4\xb1") << QByteArray("I") << false;
        QTest::newRow("CJK unchanged")
            << QByteArray("\xe4\xb8\xad.bmp") << QByteArray("\xe4\xb8\xad.BMP") << true;
        QTest::newRow("CJK differ")
            << QByteArray("\xe4\xb8\xad") << QByteArray("\xe6\x96\x87") << false;
        QTest::newRow("beyond the basic plane")
            << QByteArray("\xf0\x90\x90\x80") << QByteArray("\xf0\x90\x90\xa8") << true;
        QTest::newRow("invalid byte as itself")
            << QByteArray("A\xff.bm2") << QByteArray("a\xff.BM2") << true;
        QTest::newRow("invalid bytes differ") << QByteArray("\xfe") << QByteArray("\xff") << false;
        // A lone lead byte of "É" must not be folded as if it were "É".
        QTest::newRow("cut sequence is not the character")
            << QByteArray("\xc3") << QByteArray("\xc3\x89") << false;
        QTest::newRow("overlong form is not the letter")
            << QByteArray("\xc1\x81") << QByteArray("a") << false;
        QTest::newRow("surrogate bytes as themselves")
            << QByteArray("\xed\xa0\x80") << QByteArray("\xed\xa0\x80") << true;
    }
    void compare() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, same);
        const std::string_view x(a.constData(), a.size()), y(b.constData(), b.size());
        QCOMPARE(sameName(x, y), same);
        QCOMPARE(sameName(y, x), same);
        QCOMPARE(foldName(x) == foldName(y), same);
    }
};

QObject* makeNameRuleTest() {
    return new NameRuleTest;
}

#include "test_namerule.moc"
