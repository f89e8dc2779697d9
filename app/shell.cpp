#include "app/shell.h"

#include "platform/process.h"
#include "ui/frmintro.h"
#include "ui/frmmain.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace quelvara::app {

Environment systemEnvironment(addons::FileServices& files) {
    // exit() rather than quit(): no window can turn it down.
    return {platform::systemDrives(), platform::workingDirectory(),
            [] { return platform::programDirectory(); }, &files, [] { QCoreApplication::exit(0); }};
}

Shell::Shell(Environment environment) : environment_(std::move(environment)) {
    intro_ = std::make_unique<ui::frmintro>(environment_.drives, environment_.workingDirectory);
    QObject::connect(intro_.get(), &ui::frmintro::nextRequested, intro_.get(),
                     [this] { goToSelection(); });
    QObject::connect(intro_.get(), &ui::frmintro::endRequested, intro_.get(),
                     environment_.endProgram);
}

Shell::~Shell() = default;

void Shell::start() {
    intro_->show();
}

addons::Locations Shell::locations() const {
    return {[this] { return intro_->txtpath->text().toStdString(); }, environment_.packDirectory};
}

// Hide first, then show: the game-directory window goes on existing, with its path field, but
// is never shown again.
void Shell::goToSelection() {
    intro_->hide();
    if (!main_) {
        main_ = std::make_unique<ui::frmmain>(locations(), *environment_.files);
        QObject::connect(main_.get(), &ui::frmmain::minimiseRequested, main_.get(),
                         [this] { minimise(); });
        QObject::connect(main_.get(), &ui::frmmain::endRequested, main_.get(),
                         environment_.endProgram);
    }
    main_->show();
}

void Shell::minimise() {
    main_->showMinimized();
}

} // namespace quelvara::app
