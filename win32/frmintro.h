#pragma once
// The game-directory window: the player names the directory SubSpace is installed in, with the
// drive and directory lists or by typing, and goes on through the lit Next image.

#include "platform/drives.h"
#include "win32/panel.h"

#include <functional>
#include <string>
#include <vector>

namespace quelvara::win32 {

class frmintro : public Panel {
public:
    // The drive list offers `drives` and, like the directory list, starts on the drive and the
    // directory `workingDirectory` lies in.
    frmintro(std::vector<platform::Drive> drives, const std::string& workingDirectory);

    // The game directory is whatever the path field holds, for the whole run.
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
    void drivePicked();
    void driveChanged(int previous);
    void directoryChanged();
    void refused(const std::string& message) const;
    void showPlainNext();
    void showLitNext();

    std::vector<platform::Drive> drives_;
    // Each drive's current directory for the run: where the directory list opens on it.
    std::vector<std::string> directories_;
    int currentDrive_ = -1;
};

} // namespace quelvara::win32
