#pragma once
// The game-directory window: the player names the directory SubSpace is installed in, with the
// drive and directory lists or by typing, and goes on through the lit Next image.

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

class frmintro : public PanelWindow {
    Q_OBJECT
public:
    // The drive list offers `drives` and, like the directory list, starts on the drive and the
    // directory `workingDirectory` lies in.
    frmintro(std::vector<platform::Drive> drives, const std::string& workingDirectory,
             QWidget* parent = nullptr);

    // The game directory is whatever this field holds, for the whole run.
    QLineEdit* txtpath;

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
    void driveChanged();
    void directoryChanged();
    void directoryRefused(const QString& reason);
    void showPlainNext();
    void showLitNext();
    void focusLitNext();
    void warn(const QString& message);
    void describeForScreenReaders();
};

} // namespace quelvara::ui
