#pragma once
// The run of the program: the game-directory window first; Next hides it and then shows the
// selection window, made the first time; the minimise image minimises the selection window;
// either close image, or a close request from the window system, ends the program at once.

#include "addons/fileservices.h"
#include "addons/operations.h"
#include "platform/drives.h"

#include <functional>
#include <string>
#include <vector>

namespace quelvara::model {

// What a run is given: this machine's drives, directories and file services, or a test's.
struct Environment {
    std::vector<platform::Drive> drives;
    std::string workingDirectory;
    std::function<std::string()> packDirectory;
    addons::FileServices* files = nullptr; // not owned
    std::function<void()> endProgram;      // ends the program at once, every window with it
};

// Where the operations find their files: the game directory as the path field holds it at that
// moment, the pack directory as the environment says.
addons::Locations locations(std::function<std::string()> pathText, const Environment& environment);

class FlowView {
public:
    virtual ~FlowView() = default;
    virtual void showIntro() = 0;
    virtual void hideIntro() = 0;
    virtual void makeSelection() = 0;
    virtual void showSelection() = 0;
    virtual void minimiseSelection() = 0;
    virtual void endProgram() = 0;
};

class Flow {
public:
    enum class Stage { NotStarted, ChoosingDirectory, Selecting, Ended };

    explicit Flow(FlowView& view) : view_(view) {}

    // Shows the game-directory window; the selection window does not exist yet.
    void start();
    // Hide first, then show: the game-directory window goes on existing, with its path field,
    // but is never shown again.
    void next();
    void minimise();
    void end();

    Stage stage() const { return stage_; }
    bool selectionMade() const { return made_; }

private:
    FlowView& view_;
    Stage stage_ = Stage::NotStarted;
    bool made_ = false;
};

} // namespace quelvara::model
