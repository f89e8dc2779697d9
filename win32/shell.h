#pragma once
// The run of the Windows program: the two windows, one of each for the whole run, and the moves
// between them, over the environment it is given. The game directory is the text of frmintro's
// path field; the pack directory is the environment's, both read afresh each time a file
// operation needs them.

#include "model/flow.h"
#include "win32/frmintro.h"
#include "win32/frmmain.h"

#include <windows.h>

#include <memory>

namespace quelvara::win32 {

// What the running program uses: this machine's drives, directories and file services.
model::Environment systemEnvironment(addons::FileServices& files);

class Shell : private model::FlowView {
public:
    explicit Shell(model::Environment environment);
    ~Shell() override;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Shows the game-directory window; the selection window does not exist yet.
    void start();

    // The windows' own keyboard handling; true when the message was handled there.
    bool translate(MSG& message);

    frmintro& intro() { return intro_; }
    // Null until the player has gone on from the game-directory window.
    frmmain* selection() const { return main_.get(); }

private:
    void showIntro() override;
    void hideIntro() override;
    void makeSelection() override;
    void showSelection() override;
    void minimiseSelection() override;
    void endProgram() override;

    model::Environment environment_;
    model::Flow flow_{*this};
    frmintro intro_;
    std::unique_ptr<frmmain> main_;
};

} // namespace quelvara::win32
