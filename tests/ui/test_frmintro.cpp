// The game-directory window: its stored layout, the lit Next image, and how the drive list, the
// directory list and the path field keep in step.

#include "forms/frmintro.h"
#include "forms/texts.h"
#include "support/formcheck.h"
#include "ui/dirlistbox.h"
#include "ui/drivelistbox.h"
#include "ui/frmintro.h"
#include "ui/picturebox.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quelvara;
using ui::frmintro;

namespace {

// Three drives: two real directory trees and one that has gone away.
struct Fixture {
    QTemporaryDir tmp;
    std::string a, b;
    std::unique_ptr<frmintro> window;

    Fixture() {
        QDir root(tmp.path());
        root.mkpath("a/SubSpace/Zones");
        root.mkpath(QStringLiteral("a/Jeux 游戏"));
        root.mkpath("b/Games");
        a = (tmp.path() + "/a").toStdString();
        b = (tmp.path() + "/b").toStdString();
        std::vector<platform::Drive> drives = {
            {"a:", a}, {"b:", b}, {"gone:", (tmp.path() + "/gone").toStdString()}};
        window = std::make_unique<frmintro>(drives, a + "/SubSpace");
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    frmintro& w() { return *window; }
    bool lit() const { return window->picnexton->isVisible() && !window->picnextoff->isVisible(); }
    bool plain() const {
        return !window->picnexton->isVisible() && window->picnextoff->isVisible();
    }
};

// Points on the window, in px, that lie over one control only.
const QPoint overPlainNext(319, 72);
const QPoint overBackground(20, 150);
const QPoint overDirList(200, 200);
const QPoint overLabel(100, 60);
const QPoint overDriveList(100, 108);
const QPoint overPathField(200, 243);
const QPoint overClose(415, 12);
const QPoint overLitNextOnly(400, 100);
const QPoint inStripA(234, 60);
const QPoint inStripB(235, 61);

// A move to a point the cursor already stands on is dropped; come from elsewhere first.
void moveTo(QWidget* window, QPoint p) {
    QTest::mouseMove(window, p + QPoint(0, 1));
    QTest::mouseMove(window, p);
}

} // namespace

using Points = QList<QPoint>;

class FrmintroTest : public QObject {
    Q_OBJECT
private slots:
    // Every control as the stored layout has it, the window's size and place included.
    void builtAsStored() {
        Fixture f;
        const QStringList differences =
            test::differencesFromForm(&f.w(), forms::frmintro, f.w().drawing());
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
    }

    void looksAsStored() {
        Fixture f;
        QCOMPARE(f.w().windowTitle(), QString());
        QVERIFY(f.w().windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(f.w().windowIcon().isNull() || f.w().windowIcon().availableSizes().isEmpty());
        QCOMPARE(f.w().txtpath->text(), QString("Your Subspace Path . ."));
        QCOMPARE(f.w().Label1->text(),
                 QString("Where is the directory of Subspace on your cumputer?"));
        // The prompt wraps inside its box without losing its last line.
        const QFontMetrics m(f.w().Label1->font());
        QVERIFY(
            m.boundingRect(f.w().Label1->rect(), Qt::TextWordWrap, f.w().Label1->text()).height() <=
            f.w().Label1->height());
    }

    // Tab walks the stored order. Arriving on the plain Next image lights it, as the pointer
    // does, and the keyboard lands on the lit image, which then has the plain one's turn.
    void tabWalksTheStoredOrder() {
        Fixture f;
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.w().Picture1));
        const QList<QWidget*> order = {f.w().Drive1,   f.w().Dir1,    f.w().picnexton,
                                       f.w().Picture2, f.w().txtpath, f.w().Picture1};
        for (QWidget* expected : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        QVERIFY(f.lit());
        f.w().Picture2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.w().picnexton));
    }

    // What a screen reader reads: every control by a name of its own, the lists not by their
    // value; the prompt labels the path field; the image buttons are buttons that can be pressed.
    void namedForScreenReaders() {
        Fixture f;
        const auto accessible = [](QObject* o) { return QAccessible::queryAccessibleInterface(o); };
        const auto name = [&](QObject* o) { return accessible(o)->text(QAccessible::Name); };
        QVERIFY(!name(&f.w()).isEmpty());
        QCOMPARE(name(f.w().Picture1), QStringLiteral("Background picture"));
        QCOMPARE(name(f.w().Drive1), QStringLiteral("Drive"));
        QCOMPARE(name(f.w().Dir1), QStringLiteral("Directory"));
        QCOMPARE(name(f.w().txtpath), QStringLiteral("Game directory"));
        QVERIFY(!accessible(f.w().Dir1)->text(QAccessible::Description).isEmpty());

        bool labelled = false;
        for (const auto& [other, relation] :
             accessible(f.w().txtpath)->relations(QAccessible::Label))
            labelled = labelled || other->object() == f.w().Label1;
        QVERIFY(labelled);

        for (ui::PictureBox* button : {f.w().picnexton, f.w().Picture2}) {
            QAccessibleInterface* a = accessible(button);
            QCOMPARE(a->role(), QAccessible::Button);
            QVERIFY(!a->text(QAccessible::Name).isEmpty());
            QVERIFY(!a->text(QAccessible::Description).isEmpty());
            QVERIFY(a->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
        QSignalSpy end(&f.w(), &frmintro::endRequested);
        accessible(f.w().Picture2)
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(end.count(), 1);
    }

    // The image buttons take Space and Enter as a click; nothing else here does.
    void keysPressTheImageButtons_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("end");
        QTest::newRow("Space on the lit Next") << "picnexton" << int(Qt::Key_Space) << 1 << 0;
        QTest::newRow("Return on the lit Next") << "picnexton" << int(Qt::Key_Return) << 1 << 0;
        QTest::newRow("Space on the close image") << "Picture2" << int(Qt::Key_Space) << 0 << 1;
        QTest::newRow("Return on the close image") << "Picture2" << int(Qt::Key_Return) << 0 << 1;
        QTest::newRow("Space on the background") << "Picture1" << int(Qt::Key_Space) << 0 << 0;
        QTest::newRow("Return in the path field") << "txtpath" << int(Qt::Key_Return) << 0 << 0;
        QTest::newRow("a letter on the lit Next") << "picnexton" << int(Qt::Key_N) << 0 << 0;
    }

    void keysPressTheImageButtons() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, next);
        QFETCH(int, end);
        Fixture f;
        QSignalSpy nexts(&f.w(), &frmintro::nextRequested);
        QSignalSpy ends(&f.w(), &frmintro::endRequested);
        if (focus == QLatin1String("picnexton"))
            f.w().picnextoff->setFocus(Qt::TabFocusReason); // lights it, as Tab does
        else
            f.w().findChild<QWidget*>(focus)->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        QCOMPARE(nexts.count(), next);
        QCOMPARE(ends.count(), end);
    }

    // Each row: where the pointer goes, in order, and whether the Next image is lit after.
    void nextLightsUnderThePointer_data() {
        QTest::addColumn<Points>("moves");
        QTest::addColumn<bool>("lit");
        QTest::newRow("start") << Points{} << false;
        QTest::newRow("onto the plain image") << Points{overPlainNext} << true;
        QTest::newRow("then the background") << Points{overPlainNext, overBackground} << false;
        QTest::newRow("then the directory list") << Points{overPlainNext, overDirList} << false;
        QTest::newRow("then the prompt") << Points{overPlainNext, overLabel} << false;
        QTest::newRow("then the drive list") << Points{overPlainNext, overDriveList} << true;
        QTest::newRow("then the path field") << Points{overPlainNext, overPathField} << true;
        QTest::newRow("then the close image") << Points{overPlainNext, overClose} << true;
        QTest::newRow("then the lit image itself")
            << Points{overPlainNext, overLitNextOnly} << true;
        QTest::newRow("background alone") << Points{overBackground, overDriveList} << false;
        // The plain image's left 2 px are not under the lit one: there the state flips.
        QTest::newRow("strip once") << Points{overPlainNext, inStripA} << false;
        QTest::newRow("strip twice") << Points{overPlainNext, inStripA, inStripB} << true;
    }
    void nextLightsUnderThePointer() {
        QFETCH(Points, moves);
        QFETCH(bool, lit);
        Fixture f;
        moveTo(&f.w(), overBackground + QPoint(3, 3));
        QVERIFY(f.plain());
        for (const QPoint& p : moves)
            QTest::mouseMove(&f.w(), p);
        QVERIFY(lit ? f.lit() : f.plain());
    }

    void onlyTheLitImageLeadsOn() {
        Fixture f;
        QSignalSpy next(&f.w(), &frmintro::nextRequested);
        QSignalSpy end(&f.w(), &frmintro::endRequested);
        QTest::mouseClick(f.w().picnextoff, Qt::LeftButton, {}, QPoint(80, 40));
        QTest::keyClick(&f.w(), Qt::Key_Return);
        QCOMPARE(next.count(), 0);
        moveTo(&f.w(), overPlainNext);
        QTest::mouseClick(f.w().picnexton, Qt::LeftButton, {}, QPoint(80, 40));
        QCOMPARE(next.count(), 1);
        QCOMPARE(end.count(), 0);
        QTest::mouseClick(f.w().Picture2, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(end.count(), 1);
    }

    // The lists start on the working directory; that start does not reach the path field.
    void startsOnTheWorkingDirectoryWithThePromptInTheField() {
        Fixture f;
        QCOMPARE(f.w().Dir1->nativePath(), f.a + "/SubSpace");
        QCOMPARE(f.w().Drive1->currentDrive(), 0);
        QCOMPARE(f.w().txtpath->text(), QString("Your Subspace Path . ."));
    }

    // One step: the drive list's change opens the drive in the directory list, whose change
    // fills the path field; the top of a drive ends in a separator, nothing else does.
    void aNewDriveFillsBothListsAndTheField() {
        Fixture f;
        f.w().Drive1->setFocus();
        QTest::keyClick(f.w().Drive1, Qt::Key_Down);
        QCOMPARE(f.w().Drive1->currentDrive(), 1);
        QCOMPARE(f.w().Dir1->nativePath(), f.b + "/");
        QCOMPARE(f.w().txtpath->text(), QString::fromStdString(f.b + "/"));
        f.w().Dir1->setPath(f.b + "/Games");
        QCOMPARE(f.w().txtpath->text(), QString::fromStdString(f.b + "/Games"));
        // Back to the first drive: it opens where it was left, the working directory.
        QTest::keyClick(f.w().Drive1, Qt::Key_Up);
        QCOMPARE(f.w().txtpath->text(), QString::fromStdString(f.a + "/SubSpace"));
        // A directory beyond Latin-1 reads as it is named.
        f.w().Dir1->setPath(f.a + "/Jeux 游戏");
        QCOMPARE(f.w().txtpath->text(), QString::fromStdString(f.a) + QStringLiteral("/Jeux 游戏"));
    }

    void typedTextStaysUntilTheDirectoryChanges() {
        Fixture f;
        f.w().txtpath->selectAll();
        QTest::keyClicks(f.w().txtpath, "C:\\Games\\SubSpace");
        QCOMPARE(f.w().txtpath->text(), QString("C:\\Games\\SubSpace"));
        moveTo(&f.w(), overPlainNext);
        QCOMPARE(f.w().txtpath->text(), QString("C:\\Games\\SubSpace"));
        f.w().Dir1->setPath(f.a + "/SubSpace/Zones");
        QCOMPARE(f.w().txtpath->text(), QString::fromStdString(f.a + "/SubSpace/Zones"));
    }

    // An entry that went away after it was listed: the list and the field stay, the player is told.
    void aDirectoryThatCannotBeOpenedChangesNothing() {
        Fixture f;
        f.w().Dir1->setPath(f.a + "/SubSpace");
        f.w().txtpath->setText("typed");
        QDir(QString::fromStdString(f.a + "/SubSpace/Zones")).removeRecursively();
        const auto rows = f.w().Dir1->findItems("Zones", Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        QString told;
        QTimer::singleShot(0, [&told] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                box->accept();
            }
        });
        const QRect row = f.w().Dir1->visualItemRect(rows.front());
        QTest::mouseDClick(f.w().Dir1->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(told.startsWith("The directory cannot be opened"));
        QCOMPARE(f.w().Dir1->nativePath(), f.a + "/SubSpace");
        QCOMPARE(f.w().txtpath->text(), QString("typed"));
    }

    // A drive that cannot be opened: both lists stay as they were, the field too, and the
    // player is told once.
    void aDriveThatCannotBeOpenedChangesNothing() {
        Fixture f;
        f.w().Dir1->setPath(f.a + "/SubSpace/Zones");
        const QString before = f.w().txtpath->text();
        QString told, title;
        QTimer::singleShot(0, [&told, &title] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                title = box->windowTitle();
                box->accept();
            }
        });
        f.w().Drive1->setFocus();
        QTest::keyClick(f.w().Drive1, Qt::Key_End);
        // The drive, and why it did not open, in the words and under the title of both programs;
        // the reason follows, set apart as every name is.
        const QString drive =
            QString::fromStdString(forms::texts::driveRefused("gone:", "")).chopped(1);
        QVERIFY2(told.startsWith(drive) && told.size() > drive.size(), qPrintable(told));
        QCOMPARE(title, QString::fromStdString(std::string(forms::texts::gameDirectory)));
        QCOMPARE(f.w().Drive1->currentDrive(), 0);
        QCOMPARE(f.w().Drive1->currentIndex(), 0);
        QCOMPARE(f.w().Dir1->nativePath(), f.a + "/SubSpace/Zones");
        QCOMPARE(f.w().txtpath->text(), before);
    }
};

QTEST_MAIN(FrmintroTest)
#include "test_frmintro.moc"
