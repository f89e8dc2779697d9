#include "win32/frmmain.h"

#include "forms/frmmain.h"
#include "win32/failuredialog.h"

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
      Check1(boxes(addons::group(addons::GroupId::SquadAddons))),
      Check2(boxes(addons::group(addons::GroupId::SquadBanners))),
      Check3(boxes(addons::group(addons::GroupId::ThemedGraphics))),
      Check4(boxes(addons::group(addons::GroupId::ThemedSounds))),
      cmdinstall(control("cmdinstall")), Command1(control("Command1")),
      cmdinstallbanner(control("cmdinstallbanner")),
      cmduninstallbanner(control("cmduninstallbanner")), Command2(control("Command2")),
      Command3(control("Command3")), Command5(control("Command5")), Command4(control("Command4")),
      Picture4(picture("Picture4")), Picture5(picture("Picture5")), Picture6(picture("Picture6")),
      Picture7(picture("Picture7")), where_(std::move(where)), files_(files) {
    using addons::GroupId;
    const struct {
        GroupId group;
        HWND install, uninstall;
        const std::vector<HWND>& boxes;
    } buttons[] = {
        {GroupId::SquadAddons, cmdinstall, Command1, Check1},
        {GroupId::SquadBanners, cmdinstallbanner, cmduninstallbanner, Check2},
        {GroupId::ThemedGraphics, Command2, Command3, Check3},
        {GroupId::ThemedSounds, Command5, Command4, Check4},
    };
    for (const auto& b : buttons) {
        const addons::AddonGroup& group = addons::group(b.group);
        const std::vector<HWND>& ticks = b.boxes;
        onClick(b.install, [this, &group, &ticks] { run(Operation::Install, group, ticks); });
        onClick(b.uninstall, [this, &group, &ticks] { run(Operation::Uninstall, group, ticks); });
    }
    Picture3->clicked = [this] { minimiseRequested(); };
    Picture2->clicked = [this] { endRequested(); };
}

std::vector<HWND> frmmain::boxes(const addons::AddonGroup& group) const {
    std::vector<HWND> found;
    for (std::size_t i = 0; i < group.options.size(); ++i)
        found.push_back(control(group.checkArray, static_cast<int>(i)));
    return found;
}

void frmmain::run(Operation operation, const addons::AddonGroup& group,
                  const std::vector<HWND>& boxes) {
    // Read when the operation asks, option by option, never copied beforehand.
    const addons::Selection ticks = [&boxes](std::size_t index) { return tickOf(boxes.at(index)); };
    report(operation, operation == Operation::Install
                          ? addons::install(group, ticks, where_, files_)
                          : addons::uninstall(group, ticks, where_, files_));
}

// Success says nothing; whatever failed reaches the player in one message, each cause once,
// first, with the files it cost under it, as the Linux program shows it.
void frmmain::report(Operation operation, const addons::Failures& failures) const {
    if (failures.empty())
        return;
    FailureDialog message(window(), addons::report(operation, failures));
    message.run();
}

} // namespace quelvara::win32
