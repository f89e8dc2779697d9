#include "model/selection.h"

#include "forms/groups.h"
#include "forms/texts.h"

namespace quelvara::model {

std::optional<Press> pressOf(std::string_view control) {
    for (const forms::GroupControls& names : forms::groupControls) {
        if (control == names.installButton)
            return Press{names.group, addons::Operation::Install};
        if (control == names.uninstallButton)
            return Press{names.group, addons::Operation::Uninstall};
    }
    return std::nullopt;
}

addons::Failures run(const Press& press, const TickReader& tick, const addons::Locations& where,
                     addons::FileServices& files) {
    const addons::Selection ticks = [&tick, &press](std::size_t index) {
        return tick(press.group, index);
    };
    const addons::AddonGroup& group = addons::group(press.group);
    return press.operation == addons::Operation::Install
               ? addons::install(group, ticks, where, files)
               : addons::uninstall(group, ticks, where, files);
}

std::optional<forms::texts::Message> press(std::string_view control, const TickReader& tick,
                                           const addons::Locations& where,
                                           addons::FileServices& files) {
    const std::optional<Press> pressed = pressOf(control);
    if (!pressed)
        return std::nullopt;
    const addons::Failures failures = run(*pressed, tick, where, files);
    if (failures.empty())
        return std::nullopt;
    return forms::texts::failureMessage(pressed->operation, failures);
}

} // namespace quelvara::model
