#include "model/flow.h"

namespace quelvara::model {

addons::Locations locations(std::function<std::string()> pathText, const Environment& environment) {
    return {std::move(pathText), environment.packDirectory};
}

void Flow::start() {
    if (stage_ != Stage::NotStarted)
        return;
    stage_ = Stage::ChoosingDirectory;
    view_.showIntro();
}

void Flow::next() {
    if (stage_ != Stage::ChoosingDirectory)
        return;
    view_.hideIntro();
    if (!made_) {
        view_.makeSelection();
        made_ = true;
    }
    stage_ = Stage::Selecting;
    view_.showSelection();
}

void Flow::minimise() {
    if (stage_ == Stage::Selecting)
        view_.minimiseSelection();
}

void Flow::end() {
    if (stage_ == Stage::Ended)
        return;
    stage_ = Stage::Ended;
    view_.endProgram();
}

} // namespace quelvara::model
