// The run of the program: which window shows when, how the player moves on, and how it ends.

#include "app/frontend.h"
#include "model/shell.h"
#include "platform/systemfiles.h"
#include "ui/dirlistbox.h"
#include "ui/frmintro.h"
#include "ui/frmmain.h"
#include "ui/picturebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

using namespace quelvara;

namespace {

struct Recorder final : addons::FileServices {
    std::vector<std::string> calls;
    addons::Error copyFile(const std::string& s, const std::string& t) override {
        calls.push_back("copy " + s + " -> " + t);
        return std::nullopt;
    }
    addons::Existence fileExists(const std::string& p) override {
        calls.push_back("exists " + p);
        return {};
    }
    addons::Error deleteFile(const std::string& p) override {
        calls.push_back("delete " + p);
        return std::nullopt;
    }
};

struct Run {
    Recorder files;
    int ends = 0;
    app::FrontEnd windows;
    std::unique_ptr<model::Shell> shell;
    // With the recorder, or with real file services and a pack at `pack`.
    explicit Run(addons::FileServices* services = nullptr, const std::string& pack = "/pack") {
        shell = std::make_unique<model::Shell>(model::Environment{
                                                   .drives = {{"/", "/"}},
                                                   .workingDirectory = "/",
                                                   .packDirectory = [pack] { return pack; },
                                                   .files = services ? services : &files,
                                                   .endProgram = [this] { ++ends; },
                                               },
                                               windows);
        shell->start();
        QVERIFY(QTest::qWaitForWindowExposed(&intro()));
    }
    ui::frmintro& intro() const { return *windows.intro(); }
    ui::frmmain* selection() const { return windows.selection(); }
    // The player's way on: the pointer lights the Next image, then a click on the lit one.
    void next() {
        auto& intro = this->intro();
        QTest::mouseMove(intro.picnextoff, QPoint(40, 40));
        QTest::mouseMove(intro.picnextoff, QPoint(41, 41));
        QVERIFY(intro.picnexton->isVisible());
        QTest::mouseClick(intro.picnexton, Qt::LeftButton, {}, QPoint(40, 40));
    }
};

template <typename T> T* child(QWidget* window, const char* name) {
    return window->findChild<T*>(QString::fromLatin1(name));
}

} // namespace

class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void startShowsTheGameDirectoryWindowOnly() {
        Run run;
        auto& intro = run.intro();
        QVERIFY(intro.isVisible());
        QCOMPARE(intro.geometry(), QRect(253, 252, 426, 284));
        QVERIFY(intro.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(intro.txtpath->text(), QString("Your Subspace Path . ."));
        QVERIFY(run.selection() == nullptr);
        QVERIFY(run.files.calls.empty());
    }

    void nextHidesThisWindowAndShowsTheSelectionCentred() {
        Run run;
        run.intro().txtpath->setText("/games/ss");
        run.next();
        auto* main = run.selection();
        QVERIFY(main != nullptr);
        QVERIFY(!run.intro().isVisible());
        QVERIFY(main->isVisible());
        QCOMPARE(main->size(), QSize(567, 566));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(main->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(main->geometry().center().y() - screen.center().y()) <= 1);
        QCOMPARE(run.intro().txtpath->text(), QString("/games/ss"));
    }

    // The path field's text as it stands when the button is pressed reaches the operations
    // unchanged: the untouched prompt, or a directory beyond Latin-1.
    void thePathFieldReachesTheOperationsUnchanged_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("game");
        QTest::newRow("untouched prompt") << QString() << QStringLiteral("Your Subspace Path . .");
        QTest::newRow("beyond Latin-1")
            << QStringLiteral("/games/Jeux 游戏") << QStringLiteral("/games/Jeux 游戏");
    }
    void thePathFieldReachesTheOperationsUnchanged() {
        QFETCH(QString, typed);
        QFETCH(QString, game);
        Run run;
        if (!typed.isNull())
            run.intro().txtpath->setText(typed);
        run.next();
        auto* main = run.selection();
        QTest::mouseClick(main->Check1[0], Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(child<QPushButton>(main, "cmdinstall"), Qt::LeftButton);
        QCOMPARE(run.files.calls, std::vector<std::string>{"copy /pack\\queladdon\\Disp.bm2 -> " +
                                                           game.toStdString() + "\\disp.bm2"});
    }

    // The game directory beside its twin, the one an escape that any text could hold would mix
    // it up with: the name the player types, or the text the directory list makes of a name
    // that is not UTF-8 (carried as a lone surrogate through the field), reaches that directory.
    void theFieldReachesExactlyTheDirectoryItNames_data() {
        QTest::addColumn<QByteArray>("directory");
        QTest::addColumn<QByteArray>("twin");
        QTest::addColumn<bool>("typed");
        QTest::newRow("U+EFE9 typed, beside the byte 0xE9")
            << QByteArray("g\xEE\xBF\xA9") << QByteArray("g\xE9") << true;
        QTest::newRow("the list's row of the byte 0xE9, beside U+EFE9")
            << QByteArray("g\xE9") << QByteArray("g\xEE\xBF\xA9") << false;
        QTest::newRow("the list's row of a backslash, beside the names it would split into")
            << QByteArray("a\\b") << QByteArray("a/b") << false;
    }
    void theFieldReachesExactlyTheDirectoryItNames() {
        QFETCH(QByteArray, directory);
        QFETCH(QByteArray, twin);
        QFETCH(bool, typed);
        QTemporaryDir top;
        const std::string root = top.path().toStdString();
        // Qt cannot name what is in it: gone before Qt tries.
        const struct Removed {
            std::string root;
            ~Removed() { std::filesystem::remove_all(root); }
        } removed{root};
        const std::string game = root + "/" + directory.toStdString();
        const std::filesystem::path packFile = root + "/pack/queladdon/Disp.bm2";
        std::filesystem::create_directories(packFile.parent_path());
        std::ofstream(packFile) << "pack";
        std::filesystem::create_directories(game);
        std::filesystem::create_directories(root + "/" + twin.toStdString());

        platform::SystemFileServices files({root, {}});
        Run run(&files, root + "/pack");
        auto& intro = run.intro();
        if (typed)
            intro.txtpath->setText(QString::fromUtf8(QByteArray::fromStdString(game)));
        else
            QVERIFY(intro.Dir1->setPath(game));
        run.next();
        auto* main = run.selection();
        QTest::mouseClick(main->Check1[0], Qt::LeftButton, {}, QPoint(5, 5));
        // A failure message would hold the press: closed as it opens, and counted.
        QString failure;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&failure] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                failure = dialog->windowTitle();
                dialog->done(QDialog::Rejected);
            }
        });
        closer.start(5);
        QTest::mouseClick(child<QPushButton>(main, "cmdinstall"), Qt::LeftButton);
        QCOMPARE(failure, QString());
        QVERIFY(std::filesystem::exists(game + "/disp.bm2"));
        QVERIFY(std::filesystem::is_empty(root + "/" + twin.toStdString()));
    }

    void minimiseKeepsTheTicks() {
        Run run;
        run.next();
        auto* main = run.selection();
        auto* box = main->Check4[8];
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(main->Picture3, Qt::LeftButton);
        QVERIFY(main->windowState() & Qt::WindowMinimized);
        main->showNormal();
        QVERIFY(box->isChecked());
        QVERIFY(!run.intro().isVisible());
    }

    void everyWayOutEndsTheProgram_data() {
        QTest::addColumn<bool>("onSelection");
        QTest::addColumn<bool>("byWindowSystem");
        QTest::newRow("close image, game-directory window") << false << false;
        QTest::newRow("close request, game-directory window") << false << true;
        QTest::newRow("close image, selection window") << true << false;
        QTest::newRow("close request, selection window") << true << true;
    }
    void everyWayOutEndsTheProgram() {
        QFETCH(bool, onSelection);
        QFETCH(bool, byWindowSystem);
        Run run;
        if (onSelection)
            run.next();
        ui::PanelWindow* window =
            onSelection ? static_cast<ui::PanelWindow*>(run.selection()) : &run.intro();
        ui::PictureBox* close = onSelection ? run.selection()->Picture2 : run.intro().Picture2;
        if (byWindowSystem)
            window->close();
        else
            QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(run.ends, 1);
    }
};

QTEST_MAIN(ShellTest)
#include "test_shell.moc"
