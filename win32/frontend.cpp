#include "win32/frontend.h"

namespace quelvara::win32 {

FrontEnd::FrontEnd() = default;
FrontEnd::~FrontEnd() = default;

bool FrontEnd::translate(MSG& message) {
    return (intro_ && intro_->translate(message)) || (main_ && main_->translate(message));
}

void FrontEnd::makeIntro(const model::Environment& environment, model::Requests& requests) {
    intro_ = std::make_unique<frmintro>(environment.drives, environment.workingDirectory);
    intro_->nextRequested = [&requests] { requests.next(); };
    intro_->endRequested = [&requests] { requests.end(); };
    intro_->closeRequested = [&requests] { requests.end(); };
}

void FrontEnd::showIntro() {
    intro_->show();
}

void FrontEnd::hideIntro() {
    intro_->hide();
}

std::string FrontEnd::pathText() const {
    return intro_->gameDirectory();
}

void FrontEnd::makeSelection(addons::Locations where, addons::FileServices& files,
                             model::Requests& requests) {
    main_ = std::make_unique<frmmain>(std::move(where), files);
    main_->minimiseRequested = [&requests] { requests.minimise(); };
    main_->endRequested = [&requests] { requests.end(); };
    main_->closeRequested = [&requests] { requests.end(); };
}

void FrontEnd::showSelection() {
    main_->show();
}

void FrontEnd::minimiseSelection() {
    main_->minimise();
}

} // namespace quelvara::win32
