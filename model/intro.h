#pragma once
// What the game-directory window does: the Next images follow the pointer, and the drive list,
// the directory list and the path field keep in step. Each drive keeps the directory last
// opened on it for the run; a drive that cannot be opened puts the previous one back, so the
// path field only ever holds a directory the list really opened.

#include "platform/drives.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvara::model {

// Exactly one of the two Next images is shown.
enum class NextImage { Plain, Lit };

// The controls whose pointer moves the Next images follow; no other control's do.
inline constexpr std::string_view nextFollowsPointerOver[] = {"picnextoff", "Picture1", "Dir1",
                                                              "Label1"};

// The image shown after the pointer moved over the named control of the window; nothing for a
// control whose pointer moves change nothing.
std::optional<NextImage> nextAfterPointerOver(std::string_view control);

// What the window's toolkit does when the window asks.
class IntroView {
public:
    virtual ~IntroView() = default;
    // Shows `image` and hides the other one.
    virtual void showNext(NextImage image) = 0;
    // The drive list shows that drive, with no change event.
    virtual void showDrive(std::size_t drive) = 0;
    // The directory list opens `directory`, on `drive`. Its change of path comes back through
    // Intro::directoryChanged before this returns. False when it cannot be opened, with the
    // reason in `why`; then the list stays as it was.
    virtual bool openDirectory(const platform::Drive& drive, const std::string& directory,
                               std::string& why) = 0;
    virtual void setPathText(const std::string& text) = 0;
    // The player picked a drive that cannot be opened.
    virtual void driveRefused(const platform::Drive& drive, const std::string& why) = 0;
};

class Intro {
public:
    Intro(IntroView& view, std::vector<platform::Drive> drives);

    // Both lists start on the working directory, on the drive that holds it, else the first;
    // that start does not reach the path field.
    void start(const std::string& workingDirectory);

    // The player picked drive `index` in the drive list: the directory list opens the
    // directory last opened on it, else its root, and the path field follows.
    void drivePicked(std::size_t index);
    // The directory list's path changed: `path` as it opens again, `shown` as the player reads it.
    void directoryChanged(const std::string& path, const std::string& shown);
    void pointerMoved(std::string_view control);

    const std::vector<platform::Drive>& drives() const { return drives_; }
    // The drive the lists are on; none when there are no drives.
    std::optional<std::size_t> currentDrive() const { return current_; }
    // The directory the list opens when `drive` is picked; empty for no such drive.
    std::string directoryOf(std::size_t drive) const;

private:
    IntroView& view_;
    std::vector<platform::Drive> drives_;
    std::vector<std::string> directories_;
    std::optional<std::size_t> current_;
    bool starting_ = false;
};

} // namespace quelvara::model
