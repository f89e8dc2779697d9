#pragma once
// The game-directory window: the player names the directory SubSpace is installed in, with the
// drive and directory lists or by typing, and goes on through the lit Next image.

#include "model/intro.h"
#include "platform/drives.h"
#include "win32/panel.h"

#include <functional>
#include <string>
#include <vector>

namespace quelvara::win32 {

class frmintro : public Panel, private model::IntroView {
public:
    // The drive list offers `drives` and, like the directory list, starts on the drive and the
    // directory `workingDirectory` lies in.
    frmintro(std::vector<platform::Drive> drives, const std::string& workingDirectory);

    // The game directory is whatever the path field holds, for the whole run, as UTF-8.
    std::string gameDirectory() const;

    Picture* Picture1;
    HWND Drive1;
    DirList* Dir1;
    Picture* picnextoff;
    Picture* picnexton;
    Picture* Picture2;
    HWND txtpath;
    HWND Label1;

    std::function<void()> nextRequested;
    std::function<void()> endRequested;

private:
    // What the window's behaviour asks of its controls.
    void showNext(model::NextImage image) override;
    void showDrive(std::size_t drive) override;
    bool openDirectory(const platform::Drive& drive, const std::string& directory,
                       std::string& why) override;
    void setPathText(const std::string& text) override;
    void driveRefused(const platform::Drive& drive, const std::string& why) override;

    void refused(const std::string& message) const;

    model::Intro intro_;
};

} // namespace quelvara::win32
