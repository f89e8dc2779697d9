#pragma once
// The add-on selection window: the four add-on groups, each a frame with one check box per
// add-on option and an Install and an UnInstall button that run over that group's ticks alone.

#include "addons/fileservices.h"
#include "addons/operations.h"
#include "forms/groups.h"
#include "ui/panelwindow.h"

#include <string_view>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace quelvara::ui {

class PictureBox;

class frmmain : public PanelWindow,
                public forms::GroupMembers<QGroupBox*, QCheckBox*, QPushButton*> {
    Q_OBJECT
public:
    // Every Install and UnInstall reads its directories through `where` and touches files only
    // through `files`, which must outlive the window.
    frmmain(addons::Locations where, addons::FileServices& files, QWidget* parent = nullptr);

    // The controls, under the names (and objectNames) they have on the window.
    PictureBox* Picture1 = nullptr; // the background; every other control lies in it
    PictureBox* Picture2 = nullptr; // close image
    PictureBox* Picture3 = nullptr; // minimise image

    // Frame1 to Frame4, Check1 to Check4 and the Install and UnInstall buttons: GroupMembers.
    // Every box of an array has the array's objectName ("Check1" ...) and its index in the
    // dynamic property "index".

    // Banner previews, in front of the squad-banner check boxes 0 to 3.
    PictureBox* Picture4 = nullptr;
    PictureBox* Picture5 = nullptr;
    PictureBox* Picture6 = nullptr;
    PictureBox* Picture7 = nullptr;

signals:
    // The minimise image was clicked; the close image emits endRequested().
    void minimiseRequested();

private:
    // An Install or UnInstall button of that name was clicked.
    void press(std::string_view button);
    void describeForScreenReaders();

    addons::Locations where_;
    addons::FileServices& files_;
};

} // namespace quelvara::ui
