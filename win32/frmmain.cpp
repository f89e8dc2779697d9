#include "win32/frmmain.h"

#include "forms/frmmain.h"
#include "model/selection.h"
#include "win32/failuredialog.h"
#include "win32/text.h"

#include <optional>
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
      Picture3(picture("Picture3")), Picture4(picture("Picture4")), Picture5(picture("Picture5")),
      Picture6(picture("Picture6")), Picture7(picture("Picture7")), where_(std::move(where)),
      files_(files) {
    findGroupControls(
        [this](auto, std::string_view name, int index) { return control(name, index); });
    for (const forms::GroupControls& names : forms::groupControls)
        for (const std::string_view button : {names.installButton, names.uninstallButton})
            onClick(control(button), [this, button] { press(button); });
    Picture3->clicked = [this] { minimiseRequested(); };
    Picture2->clicked = [this] { endRequested(); };
}

// Success says nothing; whatever failed reaches the player in one message, each cause once,
// first, with the files it cost under it, as the Linux program shows it.
void frmmain::press(std::string_view button) {
    const model::TickReader tick = [this](addons::GroupId group, std::size_t index) {
        return tickOf(boxesOf(group).at(index));
    };
    if (const std::optional<forms::texts::Message> shown =
            model::press(button, tick, where_, files_)) {
        FailureDialog message(window(), *shown);
        message.run();
    }
}

} // namespace quelvara::win32
