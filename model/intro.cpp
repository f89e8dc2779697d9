#include "model/intro.h"

namespace quelvara::model {

std::optional<NextImage> nextAfterPointerOver(std::string_view control) {
    if (control == "picnextoff")
        return NextImage::Lit;
    if (control == "Picture1" || control == "Dir1" || control == "Label1")
        return NextImage::Plain;
    return std::nullopt;
}

Intro::Intro(IntroView& view, std::vector<platform::Drive> drives)
    : view_(view), drives_(std::move(drives)) {
    for (const platform::Drive& drive : drives_)
        directories_.push_back(drive.root);
}

void Intro::start(const std::string& workingDirectory) {
    if (const auto holder = platform::driveOf(drives_, workingDirectory))
        current_ = *holder;
    else if (!drives_.empty())
        current_ = 0;
    if (!current_)
        return;
    view_.showDrive(*current_);
    starting_ = true;
    std::string why;
    view_.openDirectory(drives_[*current_], workingDirectory, why);
    starting_ = false;
}

void Intro::drivePicked(std::size_t index) {
    if (index >= drives_.size() || index == current_)
        return;
    const std::optional<std::size_t> previous = current_;
    current_ = index;
    std::string why;
    if (view_.openDirectory(drives_[index], directories_[index], why))
        return;
    current_ = previous;
    if (previous) {
        view_.showDrive(*previous);
        std::string ignored;
        view_.openDirectory(drives_[*previous], directories_[*previous], ignored);
    }
    view_.driveRefused(drives_[index], why);
}

void Intro::directoryChanged(const std::string& path, const std::string& shown) {
    if (current_)
        directories_[*current_] = path;
    if (!starting_)
        view_.setPathText(shown);
}

void Intro::pointerMoved(std::string_view control) {
    if (const auto image = nextAfterPointerOver(control))
        view_.showNext(*image);
}

std::string Intro::directoryOf(std::size_t drive) const {
    return drive < directories_.size() ? directories_[drive] : std::string();
}

} // namespace quelvara::model
