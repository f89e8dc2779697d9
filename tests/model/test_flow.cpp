// The run of the program without its toolkit: which window shows when, in which order, and how
// it ends.

#include "model/flow.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace quelvara;

namespace {

struct Windows final : model::FlowView {
    std::vector<std::string> steps;
    void showIntro() override { steps.push_back("show intro"); }
    void hideIntro() override { steps.push_back("hide intro"); }
    void makeSelection() override { steps.push_back("make selection"); }
    void showSelection() override { steps.push_back("show selection"); }
    void minimiseSelection() override { steps.push_back("minimise selection"); }
    void endProgram() override { steps.push_back("end"); }
};

using Steps = std::vector<std::string>;

} // namespace

TEST_CASE("the windows in their order") {
    struct Case {
        const char* name;
        std::vector<void (model::Flow::*)()> calls;
        Steps steps;
    };
    using F = model::Flow;
    const Case cases[] = {
        {"start: the game-directory window alone", {&F::start}, {"show intro"}},
        {"Next: hide, then make and show the selection",
         {&F::start, &F::next},
         {"show intro", "hide intro", "make selection", "show selection"}},
        {"Next runs once",
         {&F::start, &F::next, &F::next},
         {"show intro", "hide intro", "make selection", "show selection"}},
        {"minimise the selection",
         {&F::start, &F::next, &F::minimise},
         {"show intro", "hide intro", "make selection", "show selection", "minimise selection"}},
        {"no minimise before the selection", {&F::start, &F::minimise}, {"show intro"}},
        {"end from the game-directory window",
         {&F::start, &F::end, &F::next},
         {"show intro", "end"}},
        {"end from the selection, once",
         {&F::start, &F::next, &F::end, &F::end},
         {"show intro", "hide intro", "make selection", "show selection", "end"}},
    };
    for (const Case& c : cases) {
        SUBCASE(c.name) {
            Windows windows;
            model::Flow flow(windows);
            for (const auto call : c.calls)
                (flow.*call)();
            CHECK(windows.steps == c.steps);
        }
    }
}

TEST_CASE("the operations read the path field as it is at that moment") {
    std::string field = "Your Subspace Path . .";
    model::Environment environment{.drives = {},
                                   .workingDirectory = "C:\\",
                                   .packDirectory = [] { return std::string("C:\\Pack"); },
                                   .files = nullptr,
                                   .endProgram = [] {}};
    const addons::Locations where = model::locations([&field] { return field; }, environment);
    CHECK(where.gameDirectory() == "Your Subspace Path . .");
    field = "C:\\Jeux 游戏";
    CHECK(where.gameDirectory() == "C:\\Jeux 游戏");
    CHECK(where.packDirectory() == "C:\\Pack");
}
