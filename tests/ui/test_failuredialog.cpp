// The failure message: what it shows of the failures (many failing for one reason said once,
// with the files under it), that its text can be read whole (wrapped, no line out of sight to
// the right, paths broken only where they no longer fit), selected, copied and read out as
// written, that no name in it can turn a line around, that it can be made larger but never
// starts larger than the screen, and that closing it gives the keyboard back to its window.

#include "forms/texts.h"
#include "ui/failuredialog.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

Q_DECLARE_METATYPE(quelvara::addons::Failures)

using namespace quelvara;
using addons::Cause;
using addons::Failure;

namespace {

QString qtext(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A name within a sentence, set apart with the blanks beside it: on both sides, or before it.
QString around(const QString& name) {
    return QChar(0x2068) + QLatin1Char(' ') + name + QLatin1Char(' ') + QChar(0x2069);
}
QString before(const QString& name) {
    return QChar(0x2068) + QLatin1Char(' ') + name + QChar(0x2069);
}

// A failed copy of one sound file into `game`, as install reports it.
Failure copy(const std::string& game, const std::string& name, Cause cause,
             const std::string& about, int code = 0, const std::string& words = {}) {
    return {Failure::Action::Copy,
            "/home/player/demo\\shipaddon\\" + name,
            game + "\\" + name,
            about + "/" + name + ": " + words,
            cause,
            about,
            false,
            code,
            words};
}

const std::string game = "/home/player/Games/SubSpace";

// Every sound failing for the same reason.
addons::Failures everySound(Cause cause, int code = 0, const std::string& words = {}) {
    addons::Failures failures;
    for (int i = 0; i < 26; ++i)
        failures.push_back(
            copy(game, "sound" + std::to_string(i) + ".wa2", cause, game, code, words));
    return failures;
}

QString everySoundName() {
    QStringList names;
    for (int i = 0; i < 26; ++i)
        names << QStringLiteral("sound%1.wa2").arg(i);
    return QStringLiteral("    ") + names.join(QStringLiteral(", "));
}

forms::texts::Message messageOf(int files) {
    addons::Failures failures;
    for (int i = 0; i < files; ++i)
        failures.push_back(copy("Your Subspace Path . .", "sound" + std::to_string(i) + ".wa2",
                                Cause::MissingDirectory,
                                "/home/player/demo/Your Subspace Path . ."));
    // A long reason without blanks, as a deep path gives.
    failures.push_back({Failure::Action::Copy,
                        "p\\x.wa2",
                        "g\\x.wa2",
                        "/" + std::string(300, 'd') + "/x.wa2: Input/output error",
                        Cause::Other,
                        {},
                        false});
    return forms::texts::failureMessage(addons::Operation::Install, failures);
}

// What a screen reader reads of the message's text.
QString readOut(QTextEdit* text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(text);
    QAccessibleTextInterface* words = accessible ? accessible->textInterface() : nullptr;
    return words ? words->text(0, words->characterCount()) : QString();
}

} // namespace

class FailureDialogTest : public QObject {
    Q_OBJECT

private slots:
    void manyFilesForOneReasonAreSaidOnce_data();
    void manyFilesForOneReasonAreSaidOnce();
    void fitsTheScreenAndGrows_data();
    void fitsTheScreenAndGrows();
    void textCanBeSelectedAndCopied();
    void pathsBreakOnlyWhereTheyNoLongerFit();
    void pathsAreReadOutAndCopiedAsTyped();
    void aNameCannotTurnTheLineAround();
    void closingGivesTheKeyboardBack();
};

// The cause leads, in bold, once; what to do follows; then every file, by name, in one line.
void FailureDialogTest::manyFilesForOneReasonAreSaidOnce_data() {
    QTest::addColumn<addons::Failures>("failures");
    QTest::addColumn<QString>("text");
    const QString at = around(qtext(game));
    QTest::newRow("a folder at every sound's name")
        << everySound(Cause::FolderInTheWay)
        << QStringLiteral("Folders in%1stand where files of the same names belong: 26 files "
                          "were not installed.\nMove those folders elsewhere or rename them, then "
                          "press Install again.\n")
                   .arg(at) +
               everySoundName();
    QTest::newRow("every sound in use by the game")
        << everySound(Cause::InUse)
        << QStringLiteral("Files in%1are in use by another program, the game perhaps: 26 files "
                          "were not installed.\nEnd the game and any other program that may have "
                          "them open, then press Install again.\n")
                   .arg(at) +
               everySoundName();
    QTest::newRow("one reason the system gives for every sound")
        << everySound(Cause::Other, 5, "Input/output error")
        << QStringLiteral("In%1, 26 files were not installed:%2.\n")
                   .arg(before(qtext(game)), before(QStringLiteral("Input/output error"))) +
               everySoundName();
}

void FailureDialogTest::manyFilesForOneReasonAreSaidOnce() {
    QFETCH(addons::Failures, failures);
    QFETCH(QString, text);
    QWidget parent;
    ui::FailureDialog dialog(forms::texts::failureMessage(addons::Operation::Install, failures),
                             &parent);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Install"));
    QCOMPARE(dialog.plainText(), text);
    // The cause leads in bold; its advice and the files under it do not.
    const auto weightAt = [&dialog](int line) {
        QTextCursor cursor(dialog.text()->document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat().fontWeight();
    };
    QCOMPARE(weightAt(0), QFont::Bold);
    QVERIFY(weightAt(1) != QFont::Bold);
    QVERIFY(dialog.ok()->isDefault());
}

void FailureDialogTest::fitsTheScreenAndGrows_data() {
    QTest::addColumn<int>("files");
    QTest::newRow("one file") << 1;
    QTest::newRow("a whole group") << 26;
    QTest::newRow("more than the screen holds") << 400;
}

void FailureDialogTest::fitsTheScreenAndGrows() {
    QFETCH(int, files);
    QWidget parent;
    parent.show();
    ui::FailureDialog dialog(messageOf(files), &parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const QRect screen = dialog.screen()->availableGeometry();
    QVERIFY(dialog.frameGeometry().width() <= screen.width());
    QVERIFY(dialog.frameGeometry().height() <= screen.height());
    // Nothing hides to the right: lines wrap, even a path without a blank.
    QCOMPARE(dialog.text()->horizontalScrollBar()->maximum(), 0);
    // A report the screen has room for shows whole, without scrolling.
    if (files <= 26 && screen.height() >= 500)
        QCOMPARE(dialog.text()->verticalScrollBar()->maximum(), 0);

    // The player can make it larger.
    QVERIFY(dialog.isSizeGripEnabled());
    const QSize before = dialog.size();
    dialog.resize(before + QSize(100, 100));
    QTRY_COMPARE(dialog.size(), before + QSize(100, 100));
}

void FailureDialogTest::textCanBeSelectedAndCopied() {
    QWidget parent;
    ui::FailureDialog dialog(messageOf(2), &parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTextEdit* text = dialog.text();
    QVERIFY(text->isReadOnly());
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    text->setFocus();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    const QString all = qtext(forms::texts::plainText(messageOf(2)));
    QCOMPARE(QGuiApplication::clipboard()->text(), all);
    // Typing changes nothing.
    QTest::keyClicks(text, "x");
    QCOMPARE(dialog.plainText(), all);
}

namespace {

const std::string deep = "/home/player/.wine-games/drive_c/Sub-Space/zone-a/b-c/d-e/f-g/h-i";

addons::Failures intoTheDeep() {
    return {copy(deep, "x.wa2", Cause::ReadOnlyDirectory, deep)};
}

} // namespace

// A deep path with dashes and slashes in a cause too long for one line: the line breaks at a
// blank, never right after a "-" or a "/" of the path; a word too long for a line breaks where
// it no longer fits, and nothing is lost from sight.
void FailureDialogTest::pathsBreakOnlyWhereTheyNoLongerFit() {
    QWidget parent;
    ui::FailureDialog dialog(
        forms::texts::failureMessage(addons::Operation::Install, intoTheDeep()), &parent);
    dialog.resize(360, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    int wrapped = 0;
    const qreal room = dialog.text()->viewport()->width();
    for (QTextBlock block = dialog.text()->document()->begin(); block.isValid();
         block = block.next()) {
        QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QVERIFY(line.x() + line.naturalTextWidth() <= room + 1);
            if (i == 0)
                continue;
            ++wrapped;
            const QString before = block.text().left(line.textStart());
            QVERIFY2(!before.endsWith(QLatin1Char('-')) && !before.endsWith(QLatin1Char('/')),
                     qPrintable(before + QStringLiteral(" | ") + block.text()));
        }
    }
    QVERIFY(wrapped > 0); // the case is one that wraps
}

// What a screen reader reads and what the player copies hold the path as it was typed, so that a
// search for it finds it: no character of the program's own inside it.
void FailureDialogTest::pathsAreReadOutAndCopiedAsTyped() {
    QWidget parent;
    const forms::texts::Message message =
        forms::texts::failureMessage(addons::Operation::Install, intoTheDeep());
    ui::FailureDialog dialog(message, &parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString read = readOut(dialog.text());
    QCOMPARE(read, qtext(forms::texts::plainText(message)));
    QVERIFY(read.contains(qtext(deep)));

    dialog.text()->setFocus();
    QTest::keyClick(dialog.text(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog.text(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().contains(qtext(deep)));
}

// A typed game directory holding a right-to-left override: the line reads on as written, the
// override shown for what it is.
void FailureDialogTest::aNameCannotTurnTheLineAround() {
    const std::string typed = "Games/Sub\u202Egnp.exe";
    QWidget parent;
    ui::FailureDialog dialog(
        forms::texts::failureMessage(
            addons::Operation::Install,
            {copy(typed, "bomb1.wa2", Cause::MissingDirectory, "/home/player/" + typed)}),
        &parent);
    const QString read = readOut(dialog.text());
    QVERIFY(!read.contains(QChar(0x202E)));
    QVERIFY(read.startsWith(QStringLiteral("The game directory was not found:") +
                            around(QStringLiteral("/home/player/Games/Sub<U+202E>gnp.exe")) +
                            QStringLiteral("does not exist.")));
    // The rest of the line runs left to right, as it reads.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTextLayout* layout = dialog.text()->document()->begin().layout();
    const int after = static_cast<int>(read.indexOf(QStringLiteral(" does not exist."))) + 1;
    const QTextLine line = layout->lineForTextPosition(after);
    QCOMPARE(layout->lineForTextPosition(after + 4).lineNumber(), line.lineNumber());
    QVERIFY(line.cursorToX(after) < line.cursorToX(after + 4));
}

void FailureDialogTest::closingGivesTheKeyboardBack() {
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* dialog = new ui::FailureDialog(messageOf(1), &window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Meanwhile the window system has given the keyboard to nobody.
    QWindow elsewhere;
    elsewhere.show();
    elsewhere.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));

    QTest::keyClick(dialog->ok(), Qt::Key_Space);
    QTRY_VERIFY(window.isActiveWindow());
}

QTEST_MAIN(FailureDialogTest)
#include "test_failuredialog.moc"
