#pragma once
// The add-on selection window: the four add-on groups, each a frame with one check box per
// add-on option and an Install and an UnInstall button that run over that group's ticks alone.

#include "addons/catalogue.h"
#include "addons/fileservices.h"
#include "addons/operations.h"
#include "win32/panel.h"

#include <functional>
#include <string_view>
#include <vector>

namespace quelvara::win32 {

class frmmain : public Panel {
public:
    // Every Install and UnInstall reads its directories through `where` and touches files only
    // through `files`, which must outlive the window.
    frmmain(addons::Locations where, addons::FileServices& files);

    Picture* Picture1; // the background; every other control lies in it
    Picture* Picture2; // close image
    Picture* Picture3; // minimise image

    HWND Frame1; // squad add-ons
    HWND Frame2; // squad banners
    HWND Frame3; // themed graphics
    HWND Frame4; // themed sounds

    // Check-box arrays, by option index.
    std::vector<HWND> Check1;
    std::vector<HWND> Check2;
    std::vector<HWND> Check3;
    std::vector<HWND> Check4;

    HWND cmdinstall;         // squad add-ons, Install
    HWND Command1;           // squad add-ons, UnInstall
    HWND cmdinstallbanner;   // squad banners, Install
    HWND cmduninstallbanner; // squad banners, UnInstall
    HWND Command2;           // themed graphics, Install
    HWND Command3;           // themed graphics, UnInstall
    HWND Command5;           // themed sounds, Install
    HWND Command4;           // themed sounds, UnInstall

    // Banner previews, in front of the squad-banner check boxes 0 to 3.
    Picture* Picture4;
    Picture* Picture5;
    Picture* Picture6;
    Picture* Picture7;

    std::function<void()> minimiseRequested;
    std::function<void()> endRequested;

private:
    std::vector<HWND> boxes(addons::GroupId group) const;
    const std::vector<HWND>& boxesOf(addons::GroupId group) const;
    // An Install or UnInstall button of that name was clicked.
    void press(std::string_view button);

    addons::Locations where_;
    addons::FileServices& files_;
};

} // namespace quelvara::win32
