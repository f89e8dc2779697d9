// The failure message: what it shows of a report, that its text can be read whole (wrapped, no
// line out of sight to the right), selected and copied, that it can be made larger but never
// starts larger than the screen, and that closing it gives the keyboard back to its window.

#include "addons/report.h"
#include "ui/failuredialog.h"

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

using namespace quelvara;

namespace {

addons::Failure missingGame(int i) {
    const std::string name = "sound" + std::to_string(i) + ".wa2";
    return {addons::Failure::Action::Copy,
            "/home/player/demo\\shipaddon\\" + name,
            "Your Subspace Path . .\\" + name,
            "/home/player/demo/Your Subspace Path . .: No such file or directory",
            addons::Cause::MissingDirectory,
            "/home/player/demo/Your Subspace Path . .",
            false};
}

addons::Report reportOf(int files) {
    addons::Failures failures;
    for (int i = 0; i < files; ++i)
        failures.push_back(missingGame(i));
    // A long reason without blanks, as a deep path gives.
    failures.push_back({addons::Failure::Action::Copy,
                        "p\\x.wa2",
                        "g\\x.wa2",
                        "/" + std::string(300, 'd') + "/x.wa2: Input/output error",
                        addons::Cause::Other,
                        {},
                        false});
    return addons::report(addons::Operation::Install, failures);
}

} // namespace

class FailureDialogTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheReportWithItsCausesFirst();
    void fitsTheScreenAndGrows_data();
    void fitsTheScreenAndGrows();
    void textCanBeSelectedAndCopied();
    void pathsBreakOnlyWhereTheyNoLongerFit();
    void closingGivesTheKeyboardBack();
};

void FailureDialogTest::showsTheReportWithItsCausesFirst() {
    const addons::Report report = reportOf(26);
    QWidget parent;
    ui::FailureDialog dialog(report, &parent);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Install"));
    const QString all = dialog.plainText();
    QCOMPARE(all, QString::fromStdString(addons::plainText(report)).trimmed());
    QVERIFY(all.startsWith(
        QStringLiteral("No game directory was chosen: the path field still read \"Your Subspace "
                       "Path . .\". 26 files were not installed.\nEnd the program, start it "
                       "again and choose the directory of Subspace, then press Install.\n    "
                       "sound0.wa2, sound1.wa2, ")));
    // The cause leads in bold; the files under it do not.
    const auto weightAt = [&dialog](int line) {
        QTextCursor cursor(dialog.text()->document()->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat().fontWeight();
    };
    QCOMPARE(weightAt(0), QFont::Bold);
    QVERIFY(weightAt(2) != QFont::Bold);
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
    ui::FailureDialog dialog(reportOf(files), &parent);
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
    ui::FailureDialog dialog(reportOf(2), &parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTextEdit* text = dialog.text();
    QVERIFY(text->isReadOnly());
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    text->setFocus();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    const QString all = QString::fromStdString(addons::plainText(reportOf(2))).trimmed();
    QCOMPARE(QGuiApplication::clipboard()->text(), all);
    // Typing changes nothing.
    QTest::keyClicks(text, "x");
    QCOMPARE(dialog.plainText(), all);
}

// A deep path with dashes and slashes in a cause too long for one line: the line breaks at a
// blank, never right after a "-" or a "/" of the path.
void FailureDialogTest::pathsBreakOnlyWhereTheyNoLongerFit() {
    const std::string deep = "/home/player/.wine-games/drive_c/Sub-Space/zone-a/b-c/d-e/f-g/h-i";
    const addons::Report report = addons::report(
        addons::Operation::Install, {{addons::Failure::Action::Copy, "p\\x.wa2", "g\\x.wa2", "",
                                      addons::Cause::ReadOnlyDirectory, deep, false}});
    QWidget parent;
    ui::FailureDialog dialog(report, &parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    int wrapped = 0;
    for (QTextBlock block = dialog.text()->document()->begin(); block.isValid();
         block = block.next()) {
        const QString line = block.text().remove(QChar(0x2060));
        QTextLayout* layout = block.layout();
        for (int i = 1; i < layout->lineCount(); ++i, ++wrapped) {
            const QString before = block.text().left(layout->lineAt(i).textStart());
            const QString plain = QString(before).remove(QChar(0x2060));
            QVERIFY2(!plain.endsWith(QLatin1Char('-')) && !plain.endsWith(QLatin1Char('/')),
                     qPrintable(plain + QStringLiteral(" | ") + line));
        }
    }
    QVERIFY(wrapped > 0); // the case is one that wraps
}

void FailureDialogTest::closingGivesTheKeyboardBack() {
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* dialog = new ui::FailureDialog(reportOf(1), &window);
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
