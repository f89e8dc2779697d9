#include "win32/frmmain.h"

#include "forms/frmmain.h"
#include "model/selection.h"
#include "win32/failuredialog.h"
#include "win32/text.h"

#include <string>

namespace quelvara::win32 {

namespace {

addons::Tick tickOf(HWND box) {
    switch (SendMessageW(box, BM_GETCHECK, 0, 0)) {
    case BST_CHECKED:
        return addons::Tick::Ticked;
    case BST_INDETERMINATE:
        return addons::Tick::Greyed;
    default:
        return addons::Tick::Unticked;
    }
}

} // namespace

frmmain::frmmain(addons::Locations where, addons::FileServices& files)
    : Panel(forms::frmmain), Picture1(picture("Picture1")), Picture2(picture("Picture2")),
      Picture3(picture("Picture3")), Frame1(control("Frame1")), Frame2(control("Frame2")),
      Frame3(control("Frame3")), Frame4(control("Frame4")),
      Check1(boxes(addons::GroupId::SquadAddons)), Check2(boxes(addons::GroupId::SquadBanners)),
      Check3(boxes(addons::GroupId::ThemedGraphics)), Check4(boxes(addons::GroupId::ThemedSounds)),
      cmdinstall(control("cmdinstall")), Command1(control("Command1")),
      cmdinstallbanner(control("cmdinstallbanner")),
      cmduninstallbanner(control("cmduninstallbanner")), Command2(control("Command2")),
      Command3(control("Command3")), Command5(control("Command5")), Command4(control("Command4")),
      Picture4(picture("Picture4")), Picture5(picture("Picture5")), Picture6(picture("Picture6")),
      Picture7(picture("Picture7")), where_(std::move(where)), files_(files) {
    for (const forms::GroupControls& names : forms::groupControls)
        for (const std::string_view button : {names.installButton, names.uninstallButton})
            onClick(control(button), [this, button] { press(button); });
    Picture3->clicked = [this] { minimiseRequested(); };
    Picture2->clicked = [this] { endRequested(); };
}

std::vector<HWND> frmmain::boxes(addons::GroupId group) const {
    std::vector<HWND> found;
    for (std::size_t i = 0; i < addons::group(group).options.size(); ++i)
        found.push_back(control(forms::controlsOf(group).checkArray, static_cast<int>(i)));
    return found;
}

const std::vector<HWND>& frmmain::boxesOf(addons::GroupId group) const {
    switch (group) {
    case addons::GroupId::SquadAddons:
        return Check1;
    case addons::GroupId::SquadBanners:
        return Check2;
    case addons::GroupId::ThemedGraphics:
        return Check3;
    case addons::GroupId::ThemedSounds:
        break;
    }
    return Check4;
}

void frmmain::press(std::string_view button) {
    const std::optional<model::Press> press = model::pressOf(button);
    if (!press)
        return;
    const model::TickReader tick = [this](addons::GroupId group, std::size_t index) {
        return tickOf(boxesOf(group).at(index));
    };
    report(press->operation, model::run(*press, tick, where_, files_));
}

// Success says nothing; whatever failed reaches the player in one message, each cause once,
// first, with the files it cost under it, as the Linux program shows it.
void frmmain::report(Operation operation, const addons::Failures& failures) const {
    if (failures.empty())
        return;
    FailureDialog message(window(), forms::texts::failureMessage(operation, failures));
    message.run();
}

} // namespace quelvara::win32
