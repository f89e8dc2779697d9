#include "app/shell.h"

#include "platform/process.h"
#include "ui/frmintro.h"
#include "ui/frmmain.h"

#include <QCoreApplication>

namespace quelvara::app {

Environment systemEnvironment(addons::FileServices& files) {
    // exit() rather than quit(): no window can turn it down.
    return {platform::systemDrives(), platform::workingDirectory(),
            [] { return platform::programDirectory(); }, &files, [] { QCoreApplication::exit(0); }};
}

Shell::Shell(Environment environment) : environment_(std::move(environment)) {
    intro_ = std::make_unique<ui::frmintro>(environment_.drives, environment_.workingDirectory);
    QObject::connect(intro_.get(), &ui::frmintro::nextRequested, intro_.get(),
                     [this] { flow_.next(); });
    QObject::connect(intro_.get(), &ui::frmintro::endRequested, intro_.get(),
                     [this] { flow_.end(); });
}

Shell::~Shell() = default;

void Shell::start() {
    flow_.start();
}

void Shell::showIntro() {
    intro_->show();
}

void Shell::hideIntro() {
    intro_->hide();
}

// The path field's text is UTF-8 to the file services, whatever it holds.
void Shell::makeSelection() {
    main_ = std::make_unique<ui::frmmain>(
        model::locations([this] { return intro_->pathText(); }, environment_), *environment_.files);
    QObject::connect(main_.get(), &ui::frmmain::minimiseRequested, main_.get(),
                     [this] { flow_.minimise(); });
    QObject::connect(main_.get(), &ui::frmmain::endRequested, main_.get(), [this] { flow_.end(); });
}

void Shell::showSelection() {
    main_->show();
}

void Shell::minimiseSelection() {
    main_->showMinimized();
}

void Shell::endProgram() {
    environment_.endProgram();
}

} // namespace quelvara::app
