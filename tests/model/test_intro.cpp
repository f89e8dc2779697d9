// The game-directory window without its toolkit: the Next images under the pointer, and the
// drive list, the directory list and the path field in step, a drive that cannot be opened
// included.

#include "model/intro.h"

#include <doctest/doctest.h>

#include <set>
#include <string>
#include <vector>

using namespace quelvara;
using model::NextImage;

namespace {

// A path as this system spells it, from its Windows spelling: "C:\\Games" is "/c/Games" on
// POSIX systems, so that the drive holding it is found by the system's own rule.
std::string native(std::string_view windows) {
#ifdef _WIN32
    return std::string(windows);
#else
    std::string path = "/";
    path += static_cast<char>(windows[0] - 'A' + 'a');
    for (const char c : windows.substr(2))
        path += c == '\\' ? '/' : c;
    if (path.size() > 2 && path.back() == '/')
        path.pop_back();
    return path;
#endif
}

// The window's controls as a toolkit would keep them: the drive list's shown drive, the
// directory list's open directory and the path field's text. The directory list opens only
// the directories in `openable` and reports a change of path as the real lists do, before the
// write returns.
struct Window final : model::IntroView {
    std::set<std::string> openable;
    std::size_t shownDrive = 99;
    std::string openDirectory_;
    std::string pathText = "Your Subspace Path . .";
    std::vector<std::string> refusals;
    NextImage next = NextImage::Plain;
    model::Intro* intro = nullptr;

    void showNext(NextImage image) override { next = image; }
    void showDrive(std::size_t drive) override { shownDrive = drive; }
    bool openDirectory(const platform::Drive&, const std::string& directory,
                       std::string& why) override {
        if (!openable.contains(directory)) {
            why = "no medium";
            return false;
        }
        const bool changed = directory != openDirectory_;
        openDirectory_ = directory;
        if (changed)
            intro->directoryChanged(directory, directory);
        return true;
    }
    void setPathText(const std::string& text) override { pathText = text; }
    void driveRefused(const platform::Drive& drive, const std::string& why) override {
        refusals.push_back(drive.label + ": " + why);
    }

    // The player opens a directory in the list.
    void open(const std::string& directory) {
        std::string why;
        REQUIRE(openDirectory({}, directory, why));
    }
};

// Drives C:, D: and E:, of which E: has no medium.
struct Fixture {
    Window window;
    model::Intro intro{window,
                       {{"c:", native("C:\\")}, {"d:", native("D:\\")}, {"e:", native("E:\\")}}};
    Fixture() {
        window.intro = &intro;
        window.openable = {native("C:\\"), native("C:\\Games"), native("C:\\Games\\SubSpace"),
                           native("D:\\"), native("D:\\Jeux 游戏")};
        intro.start(native("C:\\Games"));
    }
};

} // namespace

TEST_CASE("the lists start on the working directory and its drive, the path field on the prompt") {
    struct Case {
        const char* name;
        std::string working;
        std::size_t drive;
    };
    for (const Case& c : {Case{"on the first drive", native("C:\\Games"), 0},
                          Case{"on another drive", native("D:\\Jeux 游戏"), 1},
                          Case{"on no drive: the first", native("C:\\Games"), 0}}) {
        SUBCASE(c.name) {
            Window window;
            const std::vector<platform::Drive> drives =
                std::string(c.name).starts_with("on no drive")
                    ? std::vector<platform::Drive>{{"x:", native("X:\\")}, {"y:", native("Y:\\")}}
                    : std::vector<platform::Drive>{{"c:", native("C:\\")}, {"d:", native("D:\\")}};
            model::Intro intro(window, drives);
            window.intro = &intro;
            window.openable = {c.working};
            intro.start(c.working);
            CHECK(window.shownDrive == c.drive);
            CHECK(intro.currentDrive() == c.drive);
            CHECK(window.openDirectory_ == c.working);
            CHECK(window.pathText == "Your Subspace Path . .");
        }
    }
}

TEST_CASE("a picked drive opens where it was left, and the path field follows") {
    Fixture f;
    f.intro.drivePicked(1);
    CHECK(f.window.openDirectory_ == native("D:\\"));
    CHECK(f.window.pathText == native("D:\\"));
    f.window.open(native("D:\\Jeux 游戏"));
    CHECK(f.window.pathText == native("D:\\Jeux 游戏"));

    f.intro.drivePicked(0); // back where the run started on it
    CHECK(f.window.pathText == native("C:\\Games"));
    f.window.open(native("C:\\Games\\SubSpace"));
    f.intro.drivePicked(1);
    CHECK(f.window.pathText == native("D:\\Jeux 游戏"));
    CHECK(f.intro.directoryOf(0) == native("C:\\Games\\SubSpace"));

    // Picking the drive the lists are on changes nothing, typed text included.
    f.window.pathText = "typed";
    f.intro.drivePicked(1);
    CHECK(f.window.pathText == "typed");
    CHECK(f.window.refusals.empty());
}

// The drive list shows the previous drive again and the model is back on it: the failed drive
// can be picked again, and what opens next is remembered for the drive the lists are on.
TEST_CASE("a drive that cannot be opened puts the previous drive back") {
    Fixture f;
    f.intro.drivePicked(1);
    f.window.pathText = "typed";

    f.intro.drivePicked(2);
    CHECK(f.window.refusals == std::vector<std::string>{"e:: no medium"});
    CHECK(f.window.shownDrive == 1);
    CHECK(f.intro.currentDrive() == 1);
    CHECK(f.window.openDirectory_ == native("D:\\"));
    CHECK(f.window.pathText == "typed");

    f.intro.drivePicked(2);
    CHECK(f.window.refusals.size() == 2);
    CHECK(f.window.shownDrive == 1);

    f.window.open(native("D:\\Jeux 游戏"));
    CHECK(f.intro.directoryOf(1) == native("D:\\Jeux 游戏"));
    CHECK(f.intro.directoryOf(2) == native("E:\\"));

    // Once it has a medium, it opens.
    f.window.openable.insert(native("E:\\"));
    f.intro.drivePicked(2);
    CHECK(f.intro.currentDrive() == 2);
    CHECK(f.window.pathText == native("E:\\"));
}

TEST_CASE("the Next images follow the pointer over four controls only") {
    struct Case {
        const char* name;
        std::vector<const char*> moves;
        NextImage after;
    };
    const Case cases[] = {
        {"onto the plain image", {"picnextoff"}, NextImage::Lit},
        {"then the background", {"picnextoff", "Picture1"}, NextImage::Plain},
        {"then the directory list", {"picnextoff", "Dir1"}, NextImage::Plain},
        {"then the prompt", {"picnextoff", "Label1"}, NextImage::Plain},
        {"then the drive list", {"picnextoff", "Drive1"}, NextImage::Lit},
        {"then the path field", {"picnextoff", "txtpath"}, NextImage::Lit},
        {"then the close image", {"picnextoff", "Picture2"}, NextImage::Lit},
        {"then the lit image", {"picnextoff", "picnexton"}, NextImage::Lit},
        {"the strip: plain, background, plain",
         {"picnextoff", "Picture1", "picnextoff"},
         NextImage::Lit},
    };
    for (const Case& c : cases) {
        SUBCASE(c.name) {
            Fixture f;
            for (const char* control : c.moves)
                f.intro.pointerMoved(control);
            CHECK(f.window.next == c.after);
        }
    }
    for (const std::string_view control : model::nextFollowsPointerOver)
        CHECK(model::nextAfterPointerOver(control).has_value());
}
