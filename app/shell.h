#pragma once
// The run of the program: the two windows, one of each for the whole run, and the moves
// between them. The game directory is the text of frmintro's path field; the pack directory is
// the directory of the program file, both read afresh each time a file operation needs them.

#include "addons/fileservices.h"
#include "model/flow.h"

#include <memory>

namespace quelvara::ui {
class frmintro;
class frmmain;
} // namespace quelvara::ui

namespace quelvara::app {

using Environment = model::Environment;

// What the running program uses: this machine's drives, directories and file services.
Environment systemEnvironment(addons::FileServices& files);

class Shell : private model::FlowView {
public:
    explicit Shell(Environment environment);
    ~Shell() override;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Shows the game-directory window; the selection window does not exist yet.
    void start();

    ui::frmintro& intro() const { return *intro_; }
    // Null until the player has gone on from the game-directory window.
    ui::frmmain* selection() const { return main_.get(); }

private:
    void showIntro() override;
    void hideIntro() override;
    void makeSelection() override;
    void showSelection() override;
    void minimiseSelection() override;
    void endProgram() override;

    Environment environment_;
    model::Flow flow_{*this};
    std::unique_ptr<ui::frmintro> intro_;
    std::unique_ptr<ui::frmmain> main_;
};

} // namespace quelvara::app
