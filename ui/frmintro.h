#pragma once
// The game-directory window: the player names the directory SubSpace is installed in, with the
// drive and directory lists or by typing, and goes on through the lit Next image.

#include "model/intro.h"
#include "platform/drives.h"
#include "ui/panelwindow.h"

#include <string>
#include <vector>

class QLineEdit;

namespace quelvara::ui {

class DirListBox;
class DriveListBox;
class PictureBox;
class PointerLabel;

class frmintro : public PanelWindow, private model::IntroView {
    Q_OBJECT
public:
    // The drive list offers `drives` and, like the directory list, starts on the drive and the
    // directory `workingDirectory` lies in.
    frmintro(std::vector<platform::Drive> drives, const std::string& workingDirectory,
             QWidget* parent = nullptr);

    // The game directory is whatever this field holds, for the whole run.
    QLineEdit* txtpath;
    // Its text as the path text the file services take, every unit kept (platform/utf8.h).
    std::string pathText() const;

    PictureBox* Picture1;
    DriveListBox* Drive1;
    DirListBox* Dir1;
    PictureBox* picnextoff;
    PictureBox* picnexton;
    PictureBox* Picture2;
    PointerLabel* Label1;

signals:
    void nextRequested();

private:
    // What the window's behaviour asks of its controls.
    void showNext(model::NextImage image) override;
    void showDrive(std::size_t drive) override;
    bool openDirectory(const platform::Drive& drive, const std::string& directory,
                       std::string& why) override;
    void setPathText(const std::string& text) override;
    void driveRefused(const platform::Drive& drive, const std::string& why) override;

    void directoryRefused(const QString& reason);
    void focusLitNext();
    void warn(const QString& message);
    void describeForScreenReaders();

    model::Intro intro_;
};

} // namespace quelvara::ui
