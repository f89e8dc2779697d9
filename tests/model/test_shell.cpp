// The run of the program without its toolkit: the windows a front end is asked to make, show and
// hide as the player's requests come, where the operations find their directories, and the end.

#include "model/shell.h"
#include "support/memoryfiles.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace quelvara;

namespace {

// A front end that records what it is asked, and whose windows ask what a test tells them to.
struct Windows final : model::FrontEnd {
    std::vector<std::string> steps;
    std::string field = "Your Subspace Path . ."; // the path field
    model::Requests* introAsks = nullptr;
    model::Requests* selectionAsks = nullptr;
    addons::Locations where;
    addons::FileServices* files = nullptr;

    void makeIntro(const model::Environment& environment, model::Requests& requests) override {
        steps.push_back("make intro on " + environment.workingDirectory);
        introAsks = &requests;
    }
    void showIntro() override { steps.push_back("show intro"); }
    void hideIntro() override { steps.push_back("hide intro"); }
    std::string pathText() const override { return field; }
    void makeSelection(addons::Locations w, addons::FileServices& f,
                       model::Requests& requests) override {
        steps.push_back("make selection");
        where = std::move(w);
        files = &f;
        selectionAsks = &requests;
    }
    void showSelection() override { steps.push_back("show selection"); }
    void minimiseSelection() override { steps.push_back("minimise selection"); }
};

struct Run {
    testing::MemoryFileServices files;
    Windows windows;
    model::Shell shell;
    Run()
        : shell(model::Environment{
                    .drives = {{"C:", "C:\\"}},
                    .workingDirectory = "C:\\Pack",
                    .packDirectory = [] { return std::string("C:\\Pack"); },
                    .files = &files,
                    .endProgram = [this] { windows.steps.push_back("end"); },
                },
                windows) {}
};

using Steps = std::vector<std::string>;

} // namespace

// What each window's images ask, in the order a player asks it.
TEST_CASE("the windows in their order, as the player's requests come") {
    enum class Ask { IntroNext, IntroEnd, SelectionMinimise, SelectionEnd };
    struct Case {
        const char* name;
        std::vector<Ask> asks;
        Steps steps; // after start
    };
    const Case cases[] = {
        {"Next: hide, then make and show the selection",
         {Ask::IntroNext},
         {"hide intro", "make selection", "show selection"}},
        {"the close image of the game-directory window ends the program",
         {Ask::IntroEnd, Ask::IntroNext},
         {"end"}},
        {"minimise, then the end from the selection, once",
         {Ask::IntroNext, Ask::SelectionMinimise, Ask::SelectionEnd, Ask::SelectionEnd},
         {"hide intro", "make selection", "show selection", "minimise selection", "end"}},
    };
    for (const Case& c : cases) {
        SUBCASE(c.name) {
            Run run;
            CHECK(run.windows.steps == Steps{"make intro on C:\\Pack"});
            run.shell.start();
            CHECK(run.windows.steps == Steps{"make intro on C:\\Pack", "show intro"});
            run.windows.steps.clear();
            for (const Ask ask : c.asks) {
                model::Requests* asks = ask == Ask::IntroNext || ask == Ask::IntroEnd
                                            ? run.windows.introAsks
                                            : run.windows.selectionAsks;
                REQUIRE(asks != nullptr);
                if (ask == Ask::IntroNext)
                    asks->next();
                else if (ask == Ask::SelectionMinimise)
                    asks->minimise();
                else
                    asks->end();
            }
            CHECK(run.windows.steps == c.steps);
        }
    }
}

// The path field is read at every file operation; nothing copies it at Next.
TEST_CASE("the selection's operations read the path field as it is then, and the run's files") {
    Run run;
    run.shell.start();
    run.windows.introAsks->next();
    REQUIRE(run.windows.files == &run.files);
    CHECK(run.windows.where.gameDirectory() == "Your Subspace Path . .");
    run.windows.field = "C:\\Jeux 游戏";
    CHECK(run.windows.where.gameDirectory() == "C:\\Jeux 游戏");
    CHECK(run.windows.where.packDirectory() == "C:\\Pack");
}
