#pragma once
// The run of the program: the two windows, one of each for the whole run, and the moves
// between them. The game directory is the text of frmintro's path field; the pack directory is
// the directory of the program file, both read afresh each time a file operation needs them.

#include "addons/fileservices.h"
#include "addons/operations.h"
#include "platform/drives.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quelvara::ui {
class frmintro;
class frmmain;
} // namespace quelvara::ui

namespace quelvara::app {

struct Environment {
    std::vector<platform::Drive> drives;
    std::string workingDirectory;
    std::function<std::string()> packDirectory;
    addons::FileServices* files = nullptr; // not owned
    std::function<void()> endProgram;      // ends the program at once, every window with it
};

// What the running program uses: this machine's drives, directories and file services.
Environment systemEnvironment(addons::FileServices& files);

class Shell {
public:
    explicit Shell(Environment environment);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Shows the game-directory window; the selection window does not exist yet.
    void start();

    ui::frmintro& intro() const { return *intro_; }
    // Null until the player has gone on from the game-directory window.
    ui::frmmain* selection() const { return main_.get(); }

private:
    void goToSelection();
    void minimise();
    addons::Locations locations() const;

    Environment environment_;
    std::unique_ptr<ui::frmintro> intro_;
    std::unique_ptr<ui::frmmain> main_;
};

} // namespace quelvara::app
