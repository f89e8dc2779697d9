// The drive list and the directory list against small directory trees of their own.
#include "ui/dirlistbox.h"
#include "ui/drivelistbox.h"

#include <QAbstractItemView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using quelvara::platform::Drive;
using quelvara::ui::DirListBox;
using quelvara::ui::DriveListBox;

namespace {

// A tree in a temporary directory:
//   drive/games/{beta, Alpha, .hidden, gamma, Zeta, Ölberg, öde}  directories
//   drive/games/afile.txt  a file;  linked -> ../other;  broken -> nowhere;  filelink -> afile.txt
//   drive/other/
class Tree {
public:
    Tree() {
        base_ = tmp_.path().toStdString();
        for (const char* d : {"drive", "drive/games", "drive/games/beta", "drive/games/Alpha",
                              "drive/games/.hidden", "drive/games/gamma", "drive/games/Zeta",
                              "drive/games/\u00D6lberg", "drive/games/\u00F6de", "drive/other"})
            ok_ = ok_ && ::mkdir(at(d).c_str(), 0755) == 0;
        const int fd = ::open(at("drive/games/afile.txt").c_str(), O_CREAT | O_WRONLY, 0644);
        ok_ = ok_ && fd >= 0 && ::close(fd) == 0;
        ok_ = ok_ && ::symlink("../other", at("drive/games/linked").c_str()) == 0;
        ok_ = ok_ && ::symlink("nowhere", at("drive/games/broken").c_str()) == 0;
        ok_ = ok_ && ::symlink("afile.txt", at("drive/games/filelink").c_str()) == 0;
    }

    bool ok() const { return ok_ && tmp_.isValid(); }
    // The absolute path of `relative` in the tree; "/" stays the root of the file system.
    std::string at(const std::string& relative) const {
        if (relative == "/")
            return relative;
        return relative.empty() ? base_ : base_ + '/' + relative;
    }
    QString text(const std::string& relative) const { return QString::fromStdString(at(relative)); }
    // The names from the root of the file system down to the tree itself.
    QStringList baseNames() const {
        return QString::fromStdString(base_).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir tmp_;
    std::string base_;
    bool ok_ = true;
};

QStringList texts(const QListWidget& list) {
    QStringList all;
    for (int i = 0; i < list.count(); ++i)
        all << list.item(i)->text();
    return all;
}

// Records, at the moment it is raised, what the list itself says its path is: the window's
// handler reads path() there and must find the new path already.
struct PathRecorder {
    explicit PathRecorder(DirListBox& list) {
        QObject::connect(&list, &DirListBox::pathChanged, &list, [this, &list](const QString& p) {
            reported << p;
            readInHandler << list.path();
        });
    }
    QStringList reported;
    QStringList readInHandler;
};

// Text is drawn smoothed, so its pixels are blends of the text colour into the background: with
// dark-yellow on black, (k * C0, k * C0, 0). Some must be strongly yellow.
bool hasYellowText(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qBlue(p) == 0 && qRed(p) == qGreen(p) && qRed(p) >= 0x80 && qRed(p) <= 0xC0)
                return true;
        }
    return false;
}

bool isBlack(QRgb pixel) {
    return (pixel & 0xFFFFFF) == 0;
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb c) {
        const auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

std::vector<Drive> fixtureDrives(const Tree& tree) {
    return {{"/", "/"}, {"d: drive", tree.at("drive")}, {"o: other", tree.at("drive/other")}};
}

} // namespace

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    void listing_data();
    void listing();
    void highlightAndOpen_data();
    void highlightAndOpen();
    void closingSeparator_data();
    void closingSeparator();
    void driveTopGainsSeparator();
    void setPathFails_data();
    void setPathFails();
    void playerOpenFails_data();
    void playerOpenFails();
    void nameNotUtf8();
    void shownNames_data();
    void shownNames();
    void pointerMovement();
    void colours();

    void programChoiceIsSilent();
    void playerChoice_data();
    void playerChoice();
};

void TestWidgets::listing_data() {
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("fromRoot");     // the ancestors start at "/", not at the drive
    QTest::addColumn<QStringList>("below"); // what follows the top entry

    const QStringList games{QStringLiteral("Alpha"),      QStringLiteral("beta"),
                            QStringLiteral("gamma"),      QStringLiteral("linked"),
                            QStringLiteral("Zeta"),       QStringLiteral("\u00F6de"),
                            QStringLiteral("\u00D6lberg")};
    QTest::newRow("subdirectories regardless of case, no dot-directories, no files")
        << "drive"
        << "drive/games" << false << QStringList{QStringLiteral("games")} + games;
    QTest::newRow("top of the drive")
        << "drive"
        << "drive" << false << QStringList{QStringLiteral("games"), QStringLiteral("other")};
    QTest::newRow("ancestors first, down to an empty directory")
        << "drive"
        << "drive/games/beta" << false
        << QStringList{QStringLiteral("games"), QStringLiteral("beta")};
    QTest::newRow("outside the drive: from the root of the file system")
        << "drive/other"
        << "drive/games" << true
        << QStringList{QStringLiteral("drive"), QStringLiteral("games")} + games;
}

void TestWidgets::listing() {
    QFETCH(QString, drive);
    QFETCH(QString, open);
    QFETCH(bool, fromRoot);
    QFETCH(QStringList, below);
    Tree tree;
    QVERIFY(tree.ok());

    DirListBox list;
    list.setDrive({"d:", tree.at(drive.toStdString())});
    QVERIFY(list.setPath(tree.at(open.toStdString())));

    const QStringList expected = fromRoot
                                     ? QStringList{QStringLiteral("/")} + tree.baseNames() + below
                                     : QStringList{tree.text(drive.toStdString()) + '/'} + below;
    QCOMPARE(texts(list), expected);
}

// Steps: "click N", "dclick N" (row N), "down", "up", "enter", "return".
void TestWidgets::highlightAndOpen_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("opened"); // in the tree; "top" is the drive's top
    QTest::addColumn<int>("changes");

    // The list opens on drive/games: row 0 the top, 1 games, 2 Alpha, 3 beta, 4 gamma ...
    QTest::newRow("a click only highlights") << "click 3"
                                             << "drive/games" << 0;
    QTest::newRow("arrow keys only highlight") << "down down up"
                                               << "drive/games" << 0;
    QTest::newRow("a double-click opens") << "dclick 3"
                                          << "drive/games/beta" << 1;
    QTest::newRow("Enter opens the highlighted entry") << "down enter"
                                                       << "drive/games/Alpha" << 1;
    QTest::newRow("Return after a click opens it") << "click 4 return"
                                                   << "drive/games/gamma" << 1;
    QTest::newRow("opening an ancestor goes up") << "dclick 0"
                                                 << "top" << 1;
    QTest::newRow("down and up again") << "dclick 3 dclick 1"
                                       << "drive/games" << 2;
    QTest::newRow("opening the open directory changes nothing") << "click 1 enter"
                                                                << "drive/games" << 0;
}

void TestWidgets::highlightAndOpen() {
    QFETCH(QString, steps);
    QFETCH(QString, opened);
    QFETCH(int, changes);
    Tree tree;
    QVERIFY(tree.ok());

    DirListBox list;
    list.resize(337, 111);
    list.setDrive({"d:", tree.at("drive")});
    QVERIFY(list.setPath(tree.at("drive/games")));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    PathRecorder recorder(list);

    const QStringList words = steps.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == QLatin1String("click") || w == QLatin1String("dclick")) {
            QListWidgetItem* item = list.item(words[++i].toInt());
            QVERIFY(item);
            const QPoint at = list.visualItemRect(item).center();
            if (w == QLatin1String("click"))
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
            else
                QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        } else if (w == QLatin1String("down")) {
            QTest::keyClick(&list, Qt::Key_Down);
        } else if (w == QLatin1String("up")) {
            QTest::keyClick(&list, Qt::Key_Up);
        } else if (w == QLatin1String("enter")) {
            QTest::keyClick(&list, Qt::Key_Enter);
        } else if (w == QLatin1String("return")) {
            QTest::keyClick(&list, Qt::Key_Return);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + w));
        }
    }

    const QString expected =
        opened == QLatin1String("top") ? tree.text("drive") + '/' : tree.text(opened.toStdString());
    QCOMPARE(list.path(), expected);
    QCOMPARE(recorder.reported.size(), changes);
    QCOMPARE(recorder.readInHandler, recorder.reported);
    if (changes > 0)
        QCOMPARE(recorder.reported.last(), expected);
}

void TestWidgets::closingSeparator_data() {
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("path"); // in the tree, with its closing separator if any

    QTest::newRow("root of the file system") << "/"
                                             << "/"
                                             << "/";
    QTest::newRow("top of a drive") << "drive"
                                    << "drive"
                                    << "drive/";
    QTest::newRow("top of a drive, written with its separator") << "drive"
                                                                << "drive/"
                                                                << "drive/";
    QTest::newRow("one level down") << "drive"
                                    << "drive/games"
                                    << "drive/games";
    QTest::newRow("deeper, written with a closing separator") << "drive"
                                                              << "drive/games/beta/"
                                                              << "drive/games/beta";
    QTest::newRow("dots and doubled separators") << "drive"
                                                 << "drive//games/./Zeta/../beta"
                                                 << "drive/games/beta";
    QTest::newRow("a drive's root seen from the root drive") << "/"
                                                             << "drive"
                                                             << "drive";
    QTest::newRow("outside the drive") << "drive/other"
                                       << "drive/games"
                                       << "drive/games";
}

// Whatever the program writes, the change is raised once, before setPath returns, with the
// path the list then reports.
void TestWidgets::closingSeparator() {
    QFETCH(QString, drive);
    QFETCH(QString, written);
    QFETCH(QString, path);
    Tree tree;
    QVERIFY(tree.ok());

    DirListBox list;
    list.setDrive({"d:", tree.at(drive.toStdString())});
    QVERIFY(list.setPath(tree.at("drive/games/gamma")));
    PathRecorder recorder(list);

    QVERIFY(list.setPath(tree.text(written.toStdString())));
    const QString expected = path == QLatin1String("/") ? path : tree.text("") + '/' + path;
    QCOMPARE(list.path(), expected);
    QCOMPARE(recorder.reported, QStringList{expected});
    QCOMPARE(recorder.readInHandler, QStringList{expected});

    QVERIFY(list.setPath(tree.text(written.toStdString())));
    QCOMPARE(recorder.reported.size(), 1); // the same path again is no change
}

// Picking the drive whose root is the open directory changes the path only by its closing
// separator; the path field must still follow.
void TestWidgets::driveTopGainsSeparator() {
    Tree tree;
    QVERIFY(tree.ok());
    DirListBox list;
    list.setDrive({"/", "/"});
    QVERIFY(list.setPath(tree.at("drive")));
    PathRecorder recorder(list);

    list.setDrive({"d:", tree.at("drive")});
    QVERIFY(list.setPath(tree.at("drive")));
    QCOMPARE(recorder.reported, QStringList{tree.text("drive") + '/'});
}

void TestWidgets::setPathFails_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a file") << "file";
    QTest::newRow("a link to a file") << "filelink";
    QTest::newRow("a broken link") << "broken";
    QTest::newRow("a link loop") << "loop";
    QTest::newRow("no text") << "empty";
    QTest::newRow("a NUL inside") << "nul";
    QTest::newRow("unreadable") << "unreadable";
}

void TestWidgets::setPathFails() {
    QFETCH(QString, fault);
    Tree tree;
    QVERIFY(tree.ok());

    std::string target;
    if (fault == QLatin1String("missing")) {
        target = tree.at("drive/games/missing");
    } else if (fault == QLatin1String("file")) {
        target = tree.at("drive/games/afile.txt");
    } else if (fault == QLatin1String("filelink")) {
        target = tree.at("drive/games/filelink");
    } else if (fault == QLatin1String("broken")) {
        target = tree.at("drive/games/broken");
    } else if (fault == QLatin1String("loop")) {
        target = tree.at("drive/loop");
        QCOMPARE(::symlink("loop", target.c_str()), 0);
    } else if (fault == QLatin1String("nul")) {
        target = tree.at("drive") + std::string(1, '\0') + "/games";
    } else if (fault == QLatin1String("unreadable")) {
        if (::geteuid() == 0)
            QSKIP("the superuser opens a directory whatever its permissions");
        target = tree.at("drive/games/beta");
        QCOMPARE(::chmod(target.c_str(), 0), 0);
    }

    DirListBox list;
    list.setDrive({"d:", tree.at("drive")});
    QVERIFY(list.setPath(tree.at("drive/games")));
    const QStringList before = texts(list);
    QSignalSpy changes(&list, &DirListBox::pathChanged);

    QVERIFY(!list.setPath(target));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(list.path(), tree.text("drive/games"));
    QCOMPARE(texts(list), before);
    QVERIFY(!list.lastError().isEmpty());
    if (fault == QLatin1String("unreadable"))
        ::chmod(target.c_str(), 0755);
}

void TestWidgets::playerOpenFails_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("removed after it was listed") << "removed";
    QTest::newRow("unreadable") << "unreadable";
}

// The player opens an entry that cannot be opened: the list stays as it was, and the window
// hears of the failure but not of a change.
void TestWidgets::playerOpenFails() {
    QFETCH(QString, fault);
    Tree tree;
    QVERIFY(tree.ok());
    const std::string beta = tree.at("drive/games/beta");
    if (fault == QLatin1String("unreadable")) {
        if (::geteuid() == 0)
            QSKIP("the superuser opens a directory whatever its permissions");
        QCOMPARE(::chmod(beta.c_str(), 0), 0);
    }

    DirListBox list;
    list.resize(337, 111);
    list.setDrive({"d:", tree.at("drive")});
    QVERIFY(list.setPath(tree.at("drive/games")));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    if (fault == QLatin1String("removed"))
        QCOMPARE(::rmdir(beta.c_str()), 0);
    const QStringList before = texts(list);
    QCOMPARE(before.indexOf(QStringLiteral("beta")), 3);
    QSignalSpy changes(&list, &DirListBox::pathChanged);
    QSignalSpy failures(&list, &DirListBox::openFailed);

    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                       list.visualItemRect(list.item(3)).center());
    QCOMPARE(changes.size(), 0);
    QCOMPARE(failures.size(), 1);
    QVERIFY(!failures.at(0).at(0).toString().isEmpty());
    QCOMPARE(list.path(), tree.text("drive/games"));
    QCOMPARE(texts(list), before);

    // The list goes on working.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                       list.visualItemRect(list.item(2)).center());
    QCOMPARE(list.path(), tree.text("drive/games/Alpha"));
    QCOMPARE(changes.size(), 1);
    if (fault == QLatin1String("unreadable"))
        ::chmod(beta.c_str(), 0755);
}

// A name in Latin-1 bytes, not UTF-8: shown with a replacement character, and it opens.
void TestWidgets::nameNotUtf8() {
    Tree tree;
    QVERIFY(tree.ok());
    const std::string raw = tree.at("drive/games/caf\xE9");
    QCOMPARE(::mkdir(raw.c_str(), 0755), 0);
    QCOMPARE(::mkdir((raw + "/inner").c_str(), 0755), 0);
    // The temporary directory cannot remove a name it cannot spell.
    const auto removeRaw = qScopeGuard([&] {
        ::rmdir((raw + "/inner").c_str());
        ::rmdir(raw.c_str());
    });

    DirListBox list;
    list.resize(337, 111);
    list.setDrive({"d:", tree.at("drive")});
    QVERIFY(list.setPath(tree.at("drive/games")));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QString shown = QStringLiteral("caf\uFFFD");
    const int row = static_cast<int>(texts(list).indexOf(shown));
    QVERIFY2(row > 1, qPrintable(texts(list).join(QLatin1Char('|'))));
    PathRecorder recorder(list);

    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                       list.visualItemRect(list.item(row)).center());
    QCOMPARE(list.nativePath(), raw);
    QCOMPARE(list.path(), tree.text("drive/games") + '/' + shown);
    QCOMPARE(recorder.reported, QStringList{list.path()});
    QCOMPARE(texts(list), (QStringList{tree.text("drive") + '/', QStringLiteral("games"), shown,
                                       QStringLiteral("inner")}));

    // Its ancestor entry opens it again from below, by its bytes.
    QVERIFY(list.setPath(raw + "/inner"));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                       list.visualItemRect(list.item(2)).center());
    QCOMPARE(list.nativePath(), raw);
}

void TestWidgets::shownNames_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("shown");
    const QString bad(QChar(0xFFFD));
    QTest::newRow("ASCII") << QByteArray("Subspace") << QStringLiteral("Subspace");
    QTest::newRow("two, three and four bytes") << QByteArray("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80")
                                               << QStringLiteral("\u00E9\u20AC\U0001F680");
    QTest::newRow("Latin-1") << QByteArray("caf\xE9s") << QStringLiteral("caf") + bad + 's';
    QTest::newRow("cut off at the end")
        << QByteArray("ab\xE2\x82") << QStringLiteral("ab") + bad + bad;
    QTest::newRow("lone continuation byte") << QByteArray("\x80x") << bad + 'x';
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << bad + bad;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << bad + bad + bad;
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << bad + bad + bad + bad;
}

// Every byte that is not part of a valid character is replaced on its own, so nothing of a
// name vanishes from view and nothing invalid reaches the toolkit.
void TestWidgets::shownNames() {
    QFETCH(QByteArray, raw);
    QFETCH(QString, shown);
    const std::string display = quelvara::platform::displayName(raw.toStdString());
    QCOMPARE(QString::fromStdString(display), shown);
    QCOMPARE(QString::fromStdString(display).toStdString(), display); // valid UTF-8 throughout
}

void TestWidgets::pointerMovement() {
    Tree tree;
    QVERIFY(tree.ok());
    DirListBox list;
    list.resize(337, 111);
    list.setDrive({"d:", tree.at("drive")});
    QVERIFY(list.setPath(tree.at("drive/games")));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy moved(&list, &DirListBox::pointerMoved);

    // Moves as the window system reports them, without a button held.
    QWindow* window = list.windowHandle();
    const QPoint into = list.viewport()->mapTo(&list, QPoint(0, 0));
    QTest::mouseMove(window, into + QPoint(40, 30));
    QTest::mouseMove(window, into + QPoint(60, 50));
    QVERIFY(moved.size() >= 1);
}

// The colours the lists are given, dark-yellow on black, in the drive list's field, its open list
// and the directory list, as they are drawn (a style may well ignore a colour it was given).
void TestWidgets::colours() {
    Tree tree;
    QVERIFY(tree.ok());

    QWidget window;
    window.resize(400, 300);
    const QColor black(0x00, 0x00, 0x00);
    const QColor darkYellow(0xC0, 0xC0, 0x00);
    auto* drives = new DriveListBox(&window);
    drives->setColours(black, darkYellow);
    drives->setGeometry(56, 96, 161, 21);
    drives->setDrives({{"d: drive", tree.at("drive")}, {"o: other", tree.at("drive/other")}});
    auto* list = new DirListBox(&window);
    list->setGeometry(56, 120, 337, 111);
    list->setDrive({"d:", tree.at("drive")});
    QVERIFY(list->setPath(tree.at("drive/games")));
    list->setColours(black, darkYellow); // after the listing: the shown entries take them too
    list->clearSelection();              // the highlight has colours of its own
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage field = drives->grab().toImage();
    QVERIFY(hasYellowText(field));
    QVERIFY(isBlack(field.pixel(field.width() / 2, field.height() / 2)));

    const QImage directories = list->grab().toImage();
    QVERIFY(hasYellowText(directories));
    QVERIFY(isBlack(directories.pixel(directories.width() - 30, directories.height() - 8)));

    // The highlighted entry stands out in the window's dark red and stays easy to read; the
    // scroll bar keeps to the window's colours too: a black groove, nothing light grey or white.
    list->setCurrentRow(list->count() - 1);
    const QImage selected =
        list->viewport()->grab(list->visualItemRect(list->currentItem())).toImage();
    const QRgb highlight = selected.pixel(selected.width() - 4, selected.height() / 2);
    QCOMPARE(QColor(highlight), QColor(0x80, 0x00, 0x00));
    double best = 1;
    for (int y = 0; y < selected.height(); ++y)
        for (int x = 0; x < selected.width(); ++x)
            best = std::max(best, contrast(selected.pixel(x, y), highlight));
    QVERIFY2(best >= 7, qPrintable(QString::number(best)));

    QScrollBar* bar = list->verticalScrollBar();
    QVERIFY(bar->isVisible());
    const QImage scroll = bar->grab().toImage();
    int blackPixels = 0;
    for (int y = 0; y < scroll.height(); ++y)
        for (int x = 0; x < scroll.width(); ++x) {
            const QRgb p = scroll.pixel(x, y);
            QVERIFY(!(qRed(p) > 0xB0 && qGreen(p) > 0xB0 && qBlue(p) > 0xB0));
            blackPixels += isBlack(p) ? 1 : 0;
        }
    QVERIFY(blackPixels > scroll.width() * scroll.height() / 5);

    drives->showPopup();
    QAbstractItemView* popup = drives->view();
    QTRY_VERIFY(popup->isVisible());
    const QImage open = popup->grab().toImage();
    QVERIFY(hasYellowText(open));
    QVERIFY(isBlack(open.pixel(open.width() - 4, open.height() - 4)));
    drives->hidePopup();
}

// The window puts the drive back when the chosen one cannot be opened: no change event.
void TestWidgets::programChoiceIsSilent() {
    Tree tree;
    QVERIFY(tree.ok());
    DriveListBox box;
    QSignalSpy changes(&box, &DriveListBox::driveChanged);
    box.setDrives(fixtureDrives(tree));
    box.setCurrentDrive(2);
    QCOMPARE(box.currentDrive(), 2);
    QCOMPARE(box.currentText(), QStringLiteral("o: other"));
    QCOMPARE(box.drive().root, tree.at("drive/other"));
    box.setCurrentDrive(0);
    QCOMPARE(box.currentDrive(), 0);
    QCOMPARE(changes.size(), 0);
}

// Steps: "down", "up" on the closed list; "popup" then "pdown", "pick" in the open list.
void TestWidgets::playerChoice_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("changes");

    QTest::newRow("arrow key to the next drive") << "down" << 1 << 1;
    QTest::newRow("two drives on") << "down down" << 2 << 2;
    QTest::newRow("arrow key past the first drive") << "up" << 0 << 0;
    QTest::newRow("another drive from the open list") << "popup pdown pdown pick" << 2 << 1;
    QTest::newRow("the same drive from the open list") << "popup pick" << 0 << 0;
}

void TestWidgets::playerChoice() {
    QFETCH(QString, steps);
    QFETCH(int, current);
    QFETCH(int, changes);
    Tree tree;
    QVERIFY(tree.ok());

    DriveListBox box;
    box.setDrives(fixtureDrives(tree));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QList<int> seen; // the current drive, as the window reads it in its handler
    connect(&box, &DriveListBox::driveChanged, &box, [&] { seen << box.currentDrive(); });

    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("down")) {
            QTest::keyClick(&box, Qt::Key_Down);
        } else if (step == QLatin1String("up")) {
            QTest::keyClick(&box, Qt::Key_Up);
        } else if (step == QLatin1String("popup")) {
            box.showPopup();
            QTRY_VERIFY(box.view()->isVisible());
        } else if (step == QLatin1String("pdown")) {
            QTest::keyClick(box.view(), Qt::Key_Down);
        } else if (step == QLatin1String("pick")) {
            QTest::keyClick(box.view(), Qt::Key_Return);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    QCOMPARE(box.currentDrive(), current);
    QCOMPARE(box.currentText(), QString::fromStdString(box.driveAt(current).label));
    QCOMPARE(seen.size(), changes);
    if (changes > 0)
        QCOMPARE(seen.last(), current);
}

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
