// The add-on selection window, driven through its real controls: which files each button
// touches, what the ticks do, the keyboard, the failure message and the stored layout.

#include "addons/catalogue.h"
#include "addons/operations.h"
#include "forms/frmmain.h"
#include "platform/systemfiles.h"
#include "support/formcheck.h"
#include "ui/failuredialog.h"
#include "ui/frmmain.h"
#include "ui/picturebox.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <set>
#include <string>
#include <vector>

using namespace quelvara;
using addons::GroupId;

Q_DECLARE_METATYPE(GroupId)

namespace {

const std::string gameDirectory = "C:\\Games\\SubSpace";
const std::string packDirectory = "D:\\Quelvara";

// Records every copy and delete, in order. Every game file exists; the paths in `failing` fail,
// with a reason the player should see.
class RecordingFiles final : public addons::FileServices {
public:
    QStringList copied; // targets
    QStringList deleted;
    std::set<std::string> failing;

    addons::Error copyFile(const std::string&, const std::string& target) override {
        copied << QString::fromStdString(target);
        return fails(target);
    }
    addons::Existence fileExists(const std::string&) override { return {true, {}}; }
    addons::Error deleteFile(const std::string& path) override {
        deleted << QString::fromStdString(path);
        return fails(path);
    }

private:
    addons::Error fails(const std::string& path) const {
        if (failing.contains(path))
            return path + ": the file is in use by another program";
        return {};
    }
};

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString gamePath(std::string_view target) {
    return text(gameDirectory) + text(target);
}

// The game paths a group's buttons touch when every one of its options is ticked.
QStringList allGamePaths(GroupId id) {
    QStringList paths;
    for (const addons::FileMapping& mapping : addons::groupFiles(id))
        paths << gamePath(mapping.target);
    return paths;
}

QStringList optionGamePaths(GroupId id, std::size_t index) {
    QStringList paths;
    for (const addons::FileMapping& mapping : addons::group(id).options[index].files)
        paths << gamePath(mapping.target);
    return paths;
}

// The check box of an array by its index, as the window names them.
QCheckBox* box(const ui::frmmain& window, const QString& array, int index) {
    for (QCheckBox* box : window.findChildren<QCheckBox*>(array))
        if (box->property("index") == QVariant(index))
            return box;
    return nullptr;
}

QWidget* control(const ui::frmmain& window, const QString& name, int index = -1) {
    if (index >= 0)
        return box(window, name, index);
    return window.findChild<QWidget*>(name);
}

QList<QCheckBox*> allBoxes(const ui::frmmain& window) {
    QList<QCheckBox*> boxes;
    for (const addons::AddonGroup& group : addons::catalogue)
        for (std::size_t i = 0; i < group.options.size(); ++i)
            boxes << box(window, text(forms::controlsOf(group.id).checkArray), static_cast<int>(i));
    return boxes;
}

QList<Qt::CheckState> ticks(const ui::frmmain& window) {
    QList<Qt::CheckState> states;
    for (QCheckBox* b : allBoxes(window))
        states << b->checkState();
    return states;
}

// A click on the caption text, where the player would click to toggle the box.
void clickCaption(QCheckBox* box) {
    QVERIFY(box);
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(contents.left() + 3, box->height() / 2));
}

void tickGroup(const ui::frmmain& window, GroupId id) {
    const addons::AddonGroup& group = addons::group(id);
    for (std::size_t i = 0; i < group.options.size(); ++i)
        clickCaption(box(window, text(forms::controlsOf(id).checkArray), static_cast<int>(i)));
}

// The window over a recording fake, shown on the screen as the shell shows it.
struct Fixture {
    RecordingFiles files;
    ui::frmmain window{{[] { return gameDirectory; }, [] { return packDirectory; }}, files};

    Fixture() { window.show(); }

    QCheckBox* box(const QString& array, int index) const { return ::box(window, array, index); }
    QWidget* control(const QString& name, int index = -1) const {
        return ::control(window, name, index);
    }
    QList<QCheckBox*> allBoxes() const { return ::allBoxes(window); }
    QList<Qt::CheckState> ticks() const { return ::ticks(window); }
    void tickGroup(GroupId id) const { ::tickGroup(window, id); }
    static void clickCaption(QCheckBox* b) { ::clickCaption(b); }
};

// The window over the real file services, on a game directory and a pack in a temporary
// directory. Every pack file holds its own pack path, so a game file tells where it came from.
struct DiskFixture {
    QTemporaryDir top;
    std::string game = (top.path() + QStringLiteral("/SubSpace")).toStdString();
    std::string pack = (top.path() + QStringLiteral("/pack")).toStdString();
    platform::SystemFileServices files{platform::MappingContext{top.path().toStdString(), {}}};
    ui::frmmain window{{[this] { return game; }, [this] { return pack; }}, files};

    explicit DiskFixture(bool withPack = true, bool withGame = true) {
        if (withGame)
            QDir().mkpath(text(game));
        if (withPack)
            for (const addons::AddonGroup& group : addons::catalogue)
                for (const addons::FileMapping& m : addons::groupFiles(group.id))
                    write(onDisk(pack, m.source), text(m.source));
        window.show();
    }

    // A catalogue literal under a base, spelt as this file system spells it.
    static QString onDisk(const std::string& base, std::string_view literal) {
        return text(base) + text(literal).replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    static void write(const QString& path, const QString& content) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
    }
    // The game directory: each file's name and what it holds.
    QMap<QString, QString> gameFiles() const {
        QMap<QString, QString> files;
        const QDir dir(text(game));
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                files.insert(name, QString::fromUtf8(file.readAll()));
        }
        return files;
    }
};

// Closes every failure message that opens while it lives, and keeps what each one said.
class MessageCatcher {
public:
    struct Seen {
        QString title;
        QString text;
        QWidget* parent;
        QSize size;
    };
    QList<Seen> seen;

    MessageCatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<ui::FailureDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            seen.push_back({dialog->windowTitle(), dialog->plainText(), dialog->parentWidget(),
                            dialog->frameGeometry().size()});
            dialog->done(QDialog::Accepted);
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// What a player could see change on the window: every control's place, texts, state.
QStringList look(const ui::frmmain& window) {
    QStringList lines;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text() + QString::number(b->isChecked());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        const QRect r = w->geometry();
        lines << QStringLiteral("%1 %2 %3,%4 %5x%6 %7%8 %9")
                     .arg(w->objectName(), w->property("index").toString())
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height())
                     .arg(int(w->isEnabled()))
                     .arg(int(w->isVisible()))
                     .arg(text);
    }
    lines << QStringLiteral("window %1 %2")
                 .arg(int(window.isVisible()))
                 .arg(int(window.isMinimized()));
    return lines;
}

} // namespace

class FrmmainTest : public QObject {
    Q_OBJECT

private slots:
    void startsAsStored();
    void buttonsTouchOnlyTheirGroup_data();
    void buttonsTouchOnlyTheirGroup();
    void greyedCountsAsUnticked_data();
    void greyedCountsAsUnticked();
    void previewClickLeavesItsBox_data();
    void previewClickLeavesItsBox();
    void namesakeOptionsAreSeparate_data();
    void namesakeOptionsAreSeparate();
    void cornerImages_data();
    void cornerImages();
    void cornerImagesOnTheScreen();
    void tabWalksTheStoredOrder();
    void namedForScreenReaders();
    void keysToggleOrPress_data();
    void keysToggleOrPress();
    void noKeyPressesAnUnfocusedButton_data();
    void noKeyPressesAnUnfocusedButton();
    void failuresReachThePlayerInOneMessage_data();
    void failuresReachThePlayerInOneMessage();
    void layoutAsStored();
    void captionsFitTheirStoredWidths();
    void onDiskInstallThenUninstall_data();
    void onDiskInstallThenUninstall();
    void onDiskNamesakesShareOneFile();
    void onDiskMissingDirectoriesLeadTheMessage_data();
    void onDiskMissingDirectoriesLeadTheMessage();
};

void FrmmainTest::startsAsStored() {
    Fixture f;
    ui::frmmain& w = f.window;

    QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(w.windowTitle(), QString());
    QVERIFY(!w.windowIcon().isNull());

    // The members are the named controls, so the shell and the tests see the same window.
    const std::pair<QWidget*, const char*> members[] = {
        {w.Picture1, "Picture1"},
        {w.Picture2, "Picture2"},
        {w.Picture3, "Picture3"},
        {w.Picture4, "Picture4"},
        {w.Picture5, "Picture5"},
        {w.Picture6, "Picture6"},
        {w.Picture7, "Picture7"},
        {w.Frame1, "Frame1"},
        {w.Frame2, "Frame2"},
        {w.Frame3, "Frame3"},
        {w.Frame4, "Frame4"},
        {w.cmdinstall, "cmdinstall"},
        {w.Command1, "Command1"},
        {w.cmdinstallbanner, "cmdinstallbanner"},
        {w.cmduninstallbanner, "cmduninstallbanner"},
        {w.Command2, "Command2"},
        {w.Command3, "Command3"},
        {w.Command5, "Command5"},
        {w.Command4, "Command4"},
    };
    for (const auto& [member, name] : members) {
        QVERIFY2(member, name);
        QCOMPARE(member->objectName(), QString::fromLatin1(name));
    }
    const std::pair<const std::vector<QCheckBox*>*, const char*> arrays[] = {
        {&w.Check1, "Check1"}, {&w.Check2, "Check2"}, {&w.Check3, "Check3"}, {&w.Check4, "Check4"}};
    for (const auto& [array, name] : arrays)
        for (std::size_t i = 0; i < array->size(); ++i)
            QCOMPARE((*array)[i], f.box(QString::fromLatin1(name), static_cast<int>(i)));
    QCOMPARE(w.Check1.size(), std::size_t{8});
    QCOMPARE(w.Check2.size(), std::size_t{4});
    QCOMPARE(w.Check3.size(), std::size_t{6});
    QCOMPARE(w.Check4.size(), std::size_t{12});

    for (QCheckBox* box : f.allBoxes()) {
        QVERIFY(box);
        QCOMPARE(box->checkState(), Qt::Unchecked);
    }
    for (QPushButton* button : w.findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    for (QWidget* control : w.findChildren<QWidget*>()) {
        QVERIFY(control->isEnabled());
        QVERIFY(control->isVisible());
    }
}

void FrmmainTest::buttonsTouchOnlyTheirGroup_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<GroupId>("group");
    QTest::addColumn<bool>("install");
    QTest::addColumn<bool>("ownTicked");

    const struct {
        const char* button;
        GroupId group;
        bool install;
    } buttons[] = {
        {"cmdinstall", GroupId::SquadAddons, true},
        {"Command1", GroupId::SquadAddons, false},
        {"cmdinstallbanner", GroupId::SquadBanners, true},
        {"cmduninstallbanner", GroupId::SquadBanners, false},
        {"Command2", GroupId::ThemedGraphics, true},
        {"Command3", GroupId::ThemedGraphics, false},
        {"Command5", GroupId::ThemedSounds, true},
        {"Command4", GroupId::ThemedSounds, false},
    };
    for (const auto& b : buttons) {
        QTest::addRow("%s, every group ticked", b.button)
            << QString::fromLatin1(b.button) << b.group << b.install << true;
        QTest::addRow("%s, only the other groups ticked", b.button)
            << QString::fromLatin1(b.button) << b.group << b.install << false;
    }
}

void FrmmainTest::buttonsTouchOnlyTheirGroup() {
    QFETCH(QString, button);
    QFETCH(GroupId, group);
    QFETCH(bool, install);
    QFETCH(bool, ownTicked);

    Fixture f;
    for (const addons::AddonGroup& g : addons::catalogue)
        if (g.id != group || ownTicked)
            f.tickGroup(g.id);
    const QList<Qt::CheckState> ticksBefore = f.ticks();

    MessageCatcher messages;
    QTest::mouseClick(f.control(button), Qt::LeftButton);

    const QStringList expected = ownTicked ? allGamePaths(group) : QStringList{};
    QCOMPARE(f.files.copied, install ? expected : QStringList{});
    QCOMPARE(f.files.deleted, install ? QStringList{} : expected);
    QCOMPARE(f.ticks(), ticksBefore);
    QCOMPARE(messages.seen.size(), 0);

    // The same selection again, with the other button of the pair: the ticks were kept.
    const forms::GroupControls& g = forms::controlsOf(group);
    auto* other = f.window.findChild<QPushButton*>(
        QString::fromLatin1(install ? g.uninstallButton : g.installButton));
    f.files.copied.clear();
    f.files.deleted.clear();
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(f.files.copied, install ? QStringList{} : expected);
    QCOMPARE(f.files.deleted, install ? expected : QStringList{});
    QCOMPARE(f.ticks(), ticksBefore);
}

void FrmmainTest::greyedCountsAsUnticked_data() {
    QTest::addColumn<bool>("install");
    QTest::newRow("Install") << true;
    QTest::newRow("UnInstall") << false;
}

// Nothing on the window greys a box, but a greyed box must not be taken for a ticked one.
void FrmmainTest::greyedCountsAsUnticked() {
    QFETCH(bool, install);
    Fixture f;
    f.window.Check4[0]->setCheckState(Qt::PartiallyChecked);
    Fixture::clickCaption(f.window.Check4[1]);
    f.window.Check4[2]->setCheckState(Qt::PartiallyChecked);

    QTest::mouseClick(install ? f.window.Command5 : f.window.Command4, Qt::LeftButton);

    const auto expected = optionGamePaths(GroupId::ThemedSounds, 1);
    QCOMPARE(install ? f.files.copied : f.files.deleted, expected);
    QCOMPARE(f.window.Check4[0]->checkState(), Qt::PartiallyChecked);
    QCOMPARE(f.window.Check4[1]->checkState(), Qt::Checked);
    QCOMPARE(f.window.Check4[2]->checkState(), Qt::PartiallyChecked);
}

void FrmmainTest::previewClickLeavesItsBox_data() {
    QTest::addColumn<QString>("preview");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("ticked");
    for (bool ticked : {false, true}) {
        const char* state = ticked ? "ticked" : "unticked";
        QTest::addRow("Picture4, %s", state) << "Picture4" << 0 << ticked;
        QTest::addRow("Picture5, %s", state) << "Picture5" << 1 << ticked;
        QTest::addRow("Picture6, %s", state) << "Picture6" << 2 << ticked;
        QTest::addRow("Picture7, %s", state) << "Picture7" << 3 << ticked;
    }
}

void FrmmainTest::previewClickLeavesItsBox() {
    QFETCH(QString, preview);
    QFETCH(int, index);
    QFETCH(bool, ticked);

    Fixture f;
    QCheckBox* box = f.box("Check2", index);
    auto* picture = f.window.findChild<ui::PictureBox*>(preview);
    QVERIFY(picture);
    QVERIFY(box->geometry().contains(picture->geometry()));
    if (ticked)
        Fixture::clickCaption(box);

    for (const QPoint at : {picture->rect().center(), QPoint(0, 0),
                            QPoint(picture->width() - 1, picture->height() - 1)}) {
        QTest::mouseClick(picture, Qt::LeftButton, {}, at);
        QCOMPARE(box->isChecked(), ticked);
        // Sent to the window as the pointer would be, not to the preview itself.
        const QPoint inWindow = picture->mapTo(&f.window, at);
        QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, {}, inWindow);
        QCOMPARE(box->isChecked(), ticked);
    }

    Fixture::clickCaption(box);
    QCOMPARE(box->isChecked(), !ticked);
    QVERIFY(f.files.copied.isEmpty() && f.files.deleted.isEmpty());
}

void FrmmainTest::namesakeOptionsAreSeparate_data() {
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("install");
    QTest::addColumn<QString>("twinArray");
    QTest::addColumn<int>("twinIndex");
    QTest::addColumn<QString>("twinInstall");
    QTest::addColumn<QString>("target");

    QTest::newRow("squad Prizes") << "Check1" << 4 << "cmdinstall"
                                  << "Check3" << 3 << "Command2"
                                  << "\\prizes.bm2";
    QTest::newRow("graphics Prizes") << "Check3" << 3 << "Command2"
                                     << "Check1" << 4 << "cmdinstall"
                                     << "\\Prizes.bm2";
    QTest::newRow("squad crown") << "Check1" << 7 << "cmdinstall"
                                 << "Check3" << 2 << "Command2"
                                 << "\\ssshield.bm2";
    QTest::newRow("graphics crown") << "Check3" << 2 << "Command2"
                                    << "Check1" << 7 << "cmdinstall"
                                    << "\\Ssshield.bm2";
}

void FrmmainTest::namesakeOptionsAreSeparate() {
    QFETCH(QString, array);
    QFETCH(int, index);
    QFETCH(QString, install);
    QFETCH(QString, twinArray);
    QFETCH(int, twinIndex);
    QFETCH(QString, twinInstall);
    QFETCH(QString, target);

    Fixture f;
    Fixture::clickCaption(f.box(array, index));
    QVERIFY(f.box(array, index)->isChecked());
    QVERIFY(!f.box(twinArray, twinIndex)->isChecked());

    QTest::mouseClick(f.control(twinInstall), Qt::LeftButton);
    QVERIFY(f.files.copied.isEmpty());
    QTest::mouseClick(f.control(install), Qt::LeftButton);
    QCOMPARE(f.files.copied, QStringList{text(gameDirectory) + target});
}

void FrmmainTest::cornerImages_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("minimise");
    QTest::addColumn<int>("end");
    QTest::newRow("minimise image") << "Picture3" << 1 << 0;
    QTest::newRow("close image") << "Picture2" << 0 << 1;
    QTest::newRow("background") << "Picture1" << 0 << 0;
    QTest::newRow("frame") << "Frame3" << 0 << 0;
    QTest::newRow("banner preview") << "Picture6" << 0 << 0;
}

void FrmmainTest::cornerImages() {
    QFETCH(QString, control);
    QFETCH(int, minimise);
    QFETCH(int, end);

    Fixture f;
    f.tickGroup(GroupId::ThemedGraphics);
    const QStringList before = look(f.window);
    QSignalSpy minimised(&f.window, &ui::frmmain::minimiseRequested);
    QSignalSpy ended(&f.window, &ui::frmmain::endRequested);

    QWidget* target = f.control(control);
    // A corner of the control: inside it, clear of anything it holds.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(1, target->height() - 2));

    QCOMPARE(minimised.size(), minimise);
    QCOMPARE(ended.size(), end);
    QVERIFY(f.files.copied.isEmpty() && f.files.deleted.isEmpty());
    QCOMPARE(look(f.window), before); // the shell, not the window, minimises and ends
}

// The close and minimise images are on the screen, also where the window is drawn smaller to fit
// it (twice the density in the scaled run, where the screen is logically 400 x 400).
void FrmmainTest::cornerImagesOnTheScreen() {
    Fixture f;
    const QRect screen = f.window.screen()->availableGeometry();
    for (const char* name : {"Picture2", "Picture3"}) {
        const QWidget* image = f.control(QString::fromLatin1(name));
        const QRect onScreen(image->mapToGlobal(QPoint(0, 0)), image->size());
        QVERIFY2(screen.contains(onScreen),
                 qPrintable(QStringLiteral("%1 at %2,%3 off the screen %4x%5")
                                .arg(QLatin1String(name))
                                .arg(onScreen.x())
                                .arg(onScreen.y())
                                .arg(screen.width())
                                .arg(screen.height())));
    }
}

void FrmmainTest::tabWalksTheStoredOrder() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));

    const std::pair<const char*, int> order[] = {
        {"Picture1", -1},
        {"Picture2", -1},
        {"Picture3", -1},
        {"Command1", -1},
        {"Check1", 0},
        {"cmdinstall", -1},
        {"Check1", 1},
        {"Check1", 2},
        {"Check1", 3},
        {"Check1", 4},
        {"Check1", 5},
        {"Check1", 6},
        {"Check1", 7},
        {"Check2", 0},
        {"Check2", 1},
        {"Check2", 2},
        {"Check2", 3},
        {"cmdinstallbanner", -1},
        {"cmduninstallbanner", -1},
        {"Picture4", -1},
        {"Picture5", -1},
        {"Picture6", -1},
        {"Picture7", -1},
        {"Check3", 0},
        {"Check3", 1},
        {"Check3", 2},
        {"Command2", -1},
        {"Command3", -1},
        {"Check3", 3},
        {"Check3", 4},
        {"Check3", 5},
        {"Command4", -1},
        {"Command5", -1},
        {"Check4", 0},
        {"Check4", 1},
        {"Check4", 2},
        {"Check4", 3},
        {"Check4", 4},
        {"Check4", 5},
        {"Check4", 6},
        {"Check4", 7},
        {"Check4", 8},
        {"Check4", 9},
        {"Check4", 10},
        {"Check4", 11},
        {"Picture1", -1}, // and round again
    };

    f.window.Picture1->setFocus(Qt::OtherFocusReason);
    for (const auto& [name, index] : order) {
        QWidget* expected = f.control(QString::fromLatin1(name), index);
        QVERIFY(expected);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused == expected,
                 qPrintable(QStringLiteral("expected %1 %2, focus on %3 %4")
                                .arg(QString::fromLatin1(name))
                                .arg(index)
                                .arg(focused ? focused->objectName() : QStringLiteral("none"))
                                .arg(focused ? focused->property("index").toInt() : -1)));
        QTest::keyClick(focused, Qt::Key_Tab);
    }
}

// What a screen reader reads: the eight buttons tell which group they install or uninstall,
// the previews which banner they show, the corner images are buttons to press; the check
// boxes keep their captions.
void FrmmainTest::namedForScreenReaders() {
    Fixture f;
    const auto accessible = [](QObject* o) { return QAccessible::queryAccessibleInterface(o); };
    QStringList spoken;
    for (QPushButton* b : f.window.findChildren<QPushButton*>()) {
        QAccessibleInterface* a = accessible(b);
        QVERIFY(a->text(QAccessible::Name) == QLatin1String("Install") ||
                a->text(QAccessible::Name) == QLatin1String("UnInstall"));
        spoken << a->text(QAccessible::Name) + QLatin1Char('|') + a->text(QAccessible::Description);
    }
    QCOMPARE(spoken.size(), 8);
    spoken.removeDuplicates();
    QCOMPARE(spoken.size(), 8);
    QCOMPARE(accessible(f.window.cmduninstallbanner)->text(QAccessible::Description),
             QStringLiteral("Uninstalls the ticked QuELvarA banners"));

    QStringList previews;
    for (ui::PictureBox* p :
         {f.window.Picture4, f.window.Picture5, f.window.Picture6, f.window.Picture7})
        previews << accessible(p)->text(QAccessible::Name);
    QCOMPARE(previews,
             (QStringList{"Preview of Official Banner", "Preview of Cadet Banner",
                          "Preview of Turret Banner -I-", "Preview of Turrer Banner -II-"}));

    for (ui::PictureBox* p : {f.window.Picture2, f.window.Picture3}) {
        QCOMPARE(accessible(p)->role(), QAccessible::Button);
        QVERIFY(accessible(p)->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    QCOMPARE(accessible(f.window.Check4[8])->text(QAccessible::Name), QStringLiteral("Walls "));
}

void FrmmainTest::keysToggleOrPress_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("tickedBefore");
    QTest::addColumn<bool>("tickedAfter");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<bool>("deletes");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("minimises");

    const int space = Qt::Key_Space;
    const int ret = Qt::Key_Return;
    QTest::newRow("Space, unticked box")
        << "Check4" << 8 << space << false << true << false << false << false << false;
    QTest::newRow("Space, ticked box")
        << "Check4" << 8 << space << true << false << false << false << false << false;
    QTest::newRow("Return, box: no toggle")
        << "Check4" << 8 << ret << true << true << false << false << false << false;
    QTest::newRow("Space, Install")
        << "Command5" << -1 << space << true << true << true << false << false << false;
    QTest::newRow("Return, Install")
        << "Command5" << -1 << ret << true << true << true << false << false << false;
    QTest::newRow("Space, UnInstall")
        << "Command4" << -1 << space << true << true << false << true << false << false;
    QTest::newRow("keypad Enter, UnInstall") << "Command4" << -1 << int(Qt::Key_Enter) << true
                                             << true << false << true << false << false;
    QTest::newRow("Space, close image")
        << "Picture2" << -1 << space << true << true << false << false << true << false;
    QTest::newRow("Return, close image")
        << "Picture2" << -1 << ret << true << true << false << false << true << false;
    QTest::newRow("Space, minimise image")
        << "Picture3" << -1 << space << true << true << false << false << false << true;
}

// As on the game's own platform: Space toggles a focused box or presses a focused button,
// Enter presses a focused button; the image buttons take both keys as a click.
void FrmmainTest::keysToggleOrPress() {
    QFETCH(QString, focus);
    QFETCH(int, index);
    QFETCH(int, key);
    QFETCH(bool, tickedBefore);
    QFETCH(bool, tickedAfter);
    QFETCH(bool, copies);
    QFETCH(bool, deletes);
    QFETCH(bool, ends);
    QFETCH(bool, minimises);

    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QCheckBox* walls = f.window.Check4[8];
    if (tickedBefore)
        Fixture::clickCaption(walls);
    QSignalSpy ended(&f.window, &ui::frmmain::endRequested);
    QSignalSpy minimised(&f.window, &ui::frmmain::minimiseRequested);

    QWidget* target = f.control(focus, index);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, static_cast<Qt::Key>(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(walls->isChecked(), tickedAfter);
    const auto wallFile = optionGamePaths(GroupId::ThemedSounds, 8);
    QCOMPARE(f.files.copied, copies ? wallFile : QStringList{});
    QCOMPARE(f.files.deleted, deletes ? wallFile : QStringList{});
    QCOMPARE(ended.size(), ends ? 1 : 0);
    QCOMPARE(minimised.size(), minimises ? 1 : 0);
}

void FrmmainTest::noKeyPressesAnUnfocusedButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("key");
    const std::pair<const char*, int> keys[] = {
        {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Escape", Qt::Key_Escape}};
    for (const auto& [keyName, key] : keys) {
        QTest::addRow("%s on a check box", keyName) << "Check1" << 0 << key;
        QTest::addRow("%s on the background", keyName) << "Picture1" << -1 << key;
        QTest::addRow("%s on a preview", keyName) << "Picture7" << -1 << key;
    }
}

void FrmmainTest::noKeyPressesAnUnfocusedButton() {
    QFETCH(QString, focus);
    QFETCH(int, index);
    QFETCH(int, key);

    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    for (const addons::AddonGroup& g : addons::catalogue)
        f.tickGroup(g.id);
    const QStringList before = look(f.window);
    QSignalSpy ended(&f.window, &ui::frmmain::endRequested);
    QSignalSpy minimised(&f.window, &ui::frmmain::minimiseRequested);

    QWidget* target = f.control(focus, index);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, static_cast<Qt::Key>(key));

    QVERIFY(f.files.copied.isEmpty());
    QVERIFY(f.files.deleted.isEmpty());
    QCOMPARE(ended.size(), 0);
    QCOMPARE(minimised.size(), 0);
    QCOMPARE(look(f.window), before);
}

void FrmmainTest::failuresReachThePlayerInOneMessage_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<GroupId>("group");
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("lead");

    QTest::newRow("one banner copy")
        << "cmdinstallbanner" << GroupId::SquadBanners << QStringList{"\\Q_Cadet.bmp"} << "Install"
        << "1 file was not installed, for this reason:";
    QTest::newRow("three graphics copies")
        << "Command2" << GroupId::ThemedGraphics
        << QStringList{"\\JVROLL.bm2", "\\Trail.bm2", "\\Hlthbar.bm2"} << "Install"
        << "3 files were not installed, for these reasons:";
    QStringList sounds;
    for (const addons::FileMapping& m : addons::groupFiles(GroupId::ThemedSounds))
        sounds << text(m.target);
    QTest::newRow("every sound copy") << "Command5" << GroupId::ThemedSounds << sounds << "Install"
                                      << "26 files were not installed, for these reasons:";
    QTest::newRow("one squad delete")
        << "Command1" << GroupId::SquadAddons << QStringList{"\\ssshield.bm2"} << "UnInstall"
        << "1 file was not uninstalled, for this reason:";
}

// The service here names no cause: each file comes with its own reason, under one lead.
void FrmmainTest::failuresReachThePlayerInOneMessage() {
    QFETCH(QString, button);
    QFETCH(GroupId, group);
    QFETCH(QStringList, failing);
    QFETCH(QString, title);
    QFETCH(QString, lead);

    Fixture f;
    for (const QString& name : failing)
        f.files.failing.insert(gameDirectory + name.toStdString());
    for (const addons::AddonGroup& g : addons::catalogue)
        f.tickGroup(g.id);
    const QStringList before = look(f.window);

    MessageCatcher messages;
    QTest::mouseClick(f.control(button), Qt::LeftButton);

    QCOMPARE(messages.seen.size(), 1);
    const MessageCatcher::Seen& message = messages.seen.front();
    QCOMPARE(message.parent, &f.window);
    QCOMPARE(message.title, title);
    QStringList expected{lead};
    for (const QString& name : failing)
        expected << QStringLiteral("    ") + text(gameDirectory) + name +
                        QStringLiteral(": the file is in use by another program");
    QCOMPARE(message.text.split(QLatin1Char('\n')), expected);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY(message.size.height() <= screen.height() && message.size.width() <= screen.width());

    // The rest of the group was still handled, and the window shows nothing new.
    const auto& handled = f.files.copied.isEmpty() ? f.files.deleted : f.files.copied;
    QCOMPARE(handled, allGamePaths(group));
    QCOMPARE(look(f.window), before);
}

void FrmmainTest::layoutAsStored() {
    Fixture f;
    const QStringList differences =
        test::differencesFromForm(&f.window, forms::frmmain, f.window.drawing());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
}

// A stored width too narrow for the face in use cuts a caption off; every one must read whole.
void FrmmainTest::captionsFitTheirStoredWidths() {
    Fixture f;
    for (QCheckBox* b : f.allBoxes()) {
        const int needed = b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                           b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b) +
                           b->fontMetrics().horizontalAdvance(b->text());
        QVERIFY2(needed <= b->width(), qPrintable(b->text()));
    }
    for (QPushButton* b : f.window.findChildren<QPushButton*>())
        QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) < b->width(), qPrintable(b->text()));
}

void FrmmainTest::onDiskInstallThenUninstall_data() {
    QTest::addColumn<GroupId>("group");
    for (const addons::AddonGroup& group : addons::catalogue)
        QTest::newRow(forms::controlsOf(group.id).frame.data()) << group.id;
}

void FrmmainTest::onDiskInstallThenUninstall() {
    QFETCH(GroupId, group);
    DiskFixture f;
    QVERIFY(f.top.isValid());
    tickGroup(f.window, group);
    const QList<Qt::CheckState> ticksBefore = ticks(f.window);
    const forms::GroupControls& g = forms::controlsOf(group);
    MessageCatcher messages;

    QTest::mouseClick(control(f.window, text(g.installButton)), Qt::LeftButton);
    QMap<QString, QString> expected;
    for (const addons::FileMapping& m : addons::groupFiles(group))
        expected.insert(text(m.target).mid(1), text(m.source));
    QCOMPARE(f.gameFiles(), expected);

    QTest::mouseClick(control(f.window, text(g.uninstallButton)), Qt::LeftButton);
    QCOMPARE(f.gameFiles(), (QMap<QString, QString>{}));
    QCOMPARE(ticks(f.window), ticksBefore);
    QCOMPARE(messages.seen.size(), 0);
}

// The player's file system does not tell letter case apart for the game: the two "Prizes"
// options write one game file, and either UnInstall removes it.
void FrmmainTest::onDiskNamesakesShareOneFile() {
    DiskFixture f;
    QVERIFY(f.top.isValid());
    clickCaption(f.window.Check1[4]);
    clickCaption(f.window.Check3[3]);

    QTest::mouseClick(f.window.cmdinstall, Qt::LeftButton);
    QTest::mouseClick(f.window.Command2, Qt::LeftButton);
    const QMap<QString, QString> files = f.gameFiles();
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first(), QStringLiteral("\\shipaddon\\Prizes.bm2"));

    QTest::mouseClick(f.window.Command1, Qt::LeftButton);
    QVERIFY(f.gameFiles().isEmpty());
}

void FrmmainTest::onDiskMissingDirectoriesLeadTheMessage_data() {
    QTest::addColumn<bool>("withPack");
    QTest::addColumn<bool>("withGame");
    QTest::addColumn<QString>("lead"); // {top}: the test's own directory
    QTest::addColumn<QString>("advice");
    QTest::newRow("no pack") << false << true
                             << "The add-on pack is incomplete:\u2068 {top}/pack \u2069does not "
                                "exist. 26 files were not installed."
                             << "Get the whole pack from your squad. This program must lie in the "
                                "pack's directory, beside the folders queladdon, banner and "
                                "shipaddon.";
    QTest::newRow("no game directory")
        << true << false
        << "The game directory was not found:\u2068 {top}/SubSpace \u2069does not exist. 26 files "
           "were not installed."
        << "To choose another game directory, end the program and start it again.";
}

// On the real file system: one cause, once, naming the directory; then the files by name.
void FrmmainTest::onDiskMissingDirectoriesLeadTheMessage() {
    QFETCH(bool, withPack);
    QFETCH(bool, withGame);
    QFETCH(QString, lead);
    QFETCH(QString, advice);
    DiskFixture f(withPack, withGame);
    QVERIFY(f.top.isValid());
    tickGroup(f.window, GroupId::ThemedSounds);
    MessageCatcher messages;

    QTest::mouseClick(f.window.Command5, Qt::LeftButton);

    QCOMPARE(messages.seen.size(), 1);
    QStringList lines = messages.seen.front().text.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeFirst(), QString(lead).replace(QStringLiteral("{top}"), f.top.path()));
    if (!advice.isEmpty())
        QCOMPARE(lines.takeFirst(), advice);
    QStringList names;
    for (const addons::FileMapping& m : addons::groupFiles(GroupId::ThemedSounds))
        names << text(m.target).mid(1);
    QCOMPARE(lines, QStringList{QStringLiteral("    ") + names.join(QStringLiteral(", "))});
    QVERIFY(f.gameFiles().isEmpty());
}

QTEST_MAIN(FrmmainTest)
#include "test_frmmain.moc"
