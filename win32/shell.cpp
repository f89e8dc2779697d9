/*
 * Passes the windows' requests to flow_ and carries out, through the FlowView overrides, what the
 * flow asks of the windows. The second window exists only once makeSelection has run, so
 * showSelection and minimiseSelection must come after it.
 */
#include "win32/shell.h"

#include "platform/process.h"

namespace quelvara::win32 {

model::Environment systemEnvironment(addons::FileServices& files) {
    return {platform::systemDrives(), platform::workingDirectory(),
            [] { return platform::programDirectory(); }, &files, [] { PostQuitMessage(0); }};
}

// environment_ is declared before intro_ and so is filled first; intro_ reads the member because
// the parameter has been moved from.
Shell::Shell(model::Environment environment)
    : environment_(std::move(environment)),
      intro_(environment_.drives, environment_.workingDirectory) {
    intro_.nextRequested = [this] { flow_.next(); };
    intro_.endRequested = [this] { flow_.end(); };
    intro_.closeRequested = [this] { flow_.end(); };
}

Shell::~Shell() = default;

void Shell::start() {
    flow_.start();
}

bool Shell::translate(MSG& message) {
    return intro_.translate(message) || (main_ && main_->translate(message));
}

void Shell::showIntro() {
    intro_.show();
}

void Shell::hideIntro() {
    intro_.hide();
}

void Shell::makeSelection() {
    // environment_.files is dereferenced here, so it must not be null by now.
    main_ = std::make_unique<frmmain>(
        model::locations([this] { return intro_.gameDirectory(); }, environment_),
        *environment_.files);
    main_->minimiseRequested = [this] { flow_.minimise(); };
    main_->endRequested = [this] { flow_.end(); };
    main_->closeRequested = [this] { flow_.end(); };
}

void Shell::showSelection() {
    main_->show();
}

void Shell::minimiseSelection() {
    main_->minimise();
}

void Shell::endProgram() {
    environment_.endProgram();
}

} // namespace quelvara::win32
