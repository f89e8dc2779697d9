#include "app/frontend.h"

#include "ui/frmintro.h"
#include "ui/frmmain.h"

namespace quelvara::app {

FrontEnd::FrontEnd() = default;
FrontEnd::~FrontEnd() = default;

// The close image and the window system's close request are one signal (ui::PanelWindow).
void FrontEnd::makeIntro(const model::Environment& environment, model::Requests& requests) {
    intro_ = std::make_unique<ui::frmintro>(environment.drives, environment.workingDirectory);
    QObject::connect(intro_.get(), &ui::frmintro::nextRequested, intro_.get(),
                     [&requests] { requests.next(); });
    QObject::connect(intro_.get(), &ui::frmintro::endRequested, intro_.get(),
                     [&requests] { requests.end(); });
}

void FrontEnd::showIntro() {
    intro_->show();
}

void FrontEnd::hideIntro() {
    intro_->hide();
}

// The path field's text is UTF-8 to the file services, whatever it holds.
std::string FrontEnd::pathText() const {
    return intro_->pathText();
}

void FrontEnd::makeSelection(addons::Locations where, addons::FileServices& files,
                             model::Requests& requests) {
    main_ = std::make_unique<ui::frmmain>(std::move(where), files);
    QObject::connect(main_.get(), &ui::frmmain::minimiseRequested, main_.get(),
                     [&requests] { requests.minimise(); });
    QObject::connect(main_.get(), &ui::frmmain::endRequested, main_.get(),
                     [&requests] { requests.end(); });
}

void FrontEnd::showSelection() {
    main_->show();
}

void FrontEnd::minimiseSelection() {
    main_->showMinimized();
}

} // namespace quelvara::app
