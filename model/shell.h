#pragma once
// The run of the program, the same for both front ends: the two windows, one of each for the
// whole run, and the moves between them (Flow). The game directory is the text of the
// game-directory window's path field and the pack directory the environment's, both read
// afresh each time a file operation needs them. A front end gives only its windows (FrontEnd).

#include "addons/fileservices.h"
#include "addons/operations.h"
#include "model/flow.h"

#include <functional>
#include <string>

namespace quelvara::model {

// What this machine gives a run: its drives, directories and file services; `endProgram` ends
// the program at once, every window with it, as the front end's event loop is ended.
Environment systemEnvironment(addons::FileServices& files, std::function<void()> endProgram);

// What the windows ask of the run.
class Requests {
public:
    virtual void next() = 0;     // the lit Next image
    virtual void minimise() = 0; // the selection window's minimise image
    virtual void end() = 0;      // either close image, or a close request from the window system

protected:
    ~Requests() = default;
};

// What the run asks of a front end: its two windows, made, shown and hidden when the run says.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Makes the game-directory window over the environment's drives and working directory; its
    // images and the window system ask `requests` for the moves.
    virtual void makeIntro(const Environment& environment, Requests& requests) = 0;
    virtual void showIntro() = 0;
    virtual void hideIntro() = 0;
    // The game-directory window's path field as it holds it now, in UTF-8.
    virtual std::string pathText() const = 0;

    // Makes the selection window: its buttons' operations read their directories through
    // `where` and touch files only through `files`.
    virtual void makeSelection(addons::Locations where, addons::FileServices& files,
                               Requests& requests) = 0;
    virtual void showSelection() = 0;
    virtual void minimiseSelection() = 0;
};

class Shell final : public Requests, private FlowView {
public:
    // Makes the game-directory window; `windows` must outlive the shell.
    Shell(Environment environment, FrontEnd& windows);
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Shows the game-directory window; the selection window does not exist yet.
    void start();

    void next() override;
    void minimise() override;
    void end() override;

private:
    void showIntro() override;
    void hideIntro() override;
    void makeSelection() override;
    void showSelection() override;
    void minimiseSelection() override;
    void endProgram() override;

    Environment environment_;
    FrontEnd& windows_;
    Flow flow_{*this};
};

} // namespace quelvara::model
