#pragma once
// The add-on selection window: the four add-on groups, each a frame with one check box per
// add-on option and an Install and an UnInstall button that run over that group's ticks alone.

#include "addons/fileservices.h"
#include "addons/operations.h"
#include "forms/groups.h"
#include "win32/panel.h"

#include <functional>
#include <string_view>

namespace quelvara::win32 {

class frmmain : public Panel, public forms::GroupMembers<HWND, HWND, HWND> {
public:
    // Every Install and UnInstall reads its directories through `where` and touches files only
    // through `files`, which must outlive the window.
    frmmain(addons::Locations where, addons::FileServices& files);

    Picture* Picture1; // the background; every other control lies in it
    Picture* Picture2; // close image
    Picture* Picture3; // minimise image

    // Frame1 to Frame4, Check1 to Check4 (by option index) and the Install and UnInstall
    // buttons: GroupMembers.

    // Banner previews, in front of the squad-banner check boxes 0 to 3.
    Picture* Picture4;
    Picture* Picture5;
    Picture* Picture6;
    Picture* Picture7;

    std::function<void()> minimiseRequested;
    std::function<void()> endRequested;

private:
    // An Install or UnInstall button of that name was clicked.
    void press(std::string_view button);

    addons::Locations where_;
    addons::FileServices& files_;
};

} // namespace quelvara::win32
