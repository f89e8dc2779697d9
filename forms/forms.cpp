// What the stored layouts must satisfy, checked when the layer is built: a slip in a table
// fails the build instead of showing on screen.

#include "forms/frmintro.h"
#include "forms/frmmain.h"

namespace quelvara::forms {
namespace {

constexpr bool wellFormed(const Form& form) {
    return namesUnique(form) && tabIndicesDistinct(form) && containersHold(form) &&
           imagesOnPictures(form);
}

constexpr std::size_t countNamed(const Form& form, std::string_view name) {
    std::size_t n = 0;
    for (const Control& c : form.controls)
        n += c.name == name ? 1 : 0;
    return n;
}

// Each add-on option has exactly one check box in its group's frame, with the option's caption,
// and each group its two buttons there.
constexpr bool everyOptionHasItsBox() {
    for (const addons::AddonGroup& group : addons::catalogue) {
        if (countNamed(frmmain, group.checkArray) != group.options.size())
            return false;
        for (std::size_t i = 0; i < group.options.size(); ++i) {
            const Control& box = control(frmmain, group.checkArray, static_cast<int>(i));
            if (box.kind != Kind::CheckBox || box.container != group.frame ||
                box.caption != group.options[i].caption)
                return false;
        }
        const Control& install = control(frmmain, group.installButton);
        const Control& uninstall = control(frmmain, group.uninstallButton);
        if (install.container != group.frame || install.caption != addons::installCaption ||
            uninstall.container != group.frame || uninstall.caption != addons::uninstallCaption)
            return false;
    }
    return true;
}

static_assert(wellFormed(frmintro));
static_assert(wellFormed(frmmain));
static_assert(everyOptionHasItsBox(), "every add-on option has its check box");

} // namespace
} // namespace quelvara::forms
