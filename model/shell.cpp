#include "model/shell.h"

#include "platform/drives.h"
#include "platform/process.h"

#include <utility>

namespace quelvara::model {

Environment systemEnvironment(addons::FileServices& files, std::function<void()> endProgram) {
    return {platform::systemDrives(), platform::workingDirectory(),
            [] { return platform::programDirectory(); }, &files, std::move(endProgram)};
}

Shell::Shell(Environment environment, FrontEnd& windows)
    : environment_(std::move(environment)), windows_(windows) {
    windows_.makeIntro(environment_, *this);
}

void Shell::start() {
    flow_.start();
}

void Shell::next() {
    flow_.next();
}

void Shell::minimise() {
    flow_.minimise();
}

void Shell::end() {
    flow_.end();
}

void Shell::showIntro() {
    windows_.showIntro();
}

void Shell::hideIntro() {
    windows_.hideIntro();
}

// The path field is asked at every file operation, never copied: nothing can change it once
// the game-directory window is hidden, but the operations keep to what it holds.
void Shell::makeSelection() {
    windows_.makeSelection(locations([this] { return windows_.pathText(); }, environment_),
                           *environment_.files, *this);
}

void Shell::showSelection() {
    windows_.showSelection();
}

void Shell::minimiseSelection() {
    windows_.minimiseSelection();
}

void Shell::endProgram() {
    environment_.endProgram();
}

} // namespace quelvara::model
