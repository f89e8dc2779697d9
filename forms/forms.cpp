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
// and each group its two buttons there; the words name every option and no more.
constexpr bool everyOptionHasItsBox() {
    for (const GroupControls& names : groupControls) {
        const addons::AddonGroup& group = addons::group(names.group);
        if (countNamed(frmmain, names.checkArray) != group.options.size() ||
            texts::wordsOf(names.group).options.size() != group.options.size())
            return false;
        for (std::size_t i = 0; i < group.options.size(); ++i) {
            const Control& box = control(frmmain, names.checkArray, static_cast<int>(i));
            if (box.kind != Kind::CheckBox || box.container != names.frame ||
                box.caption != texts::optionCaption(names.group, i))
                return false;
        }
        const Control& install = control(frmmain, names.installButton);
        const Control& uninstall = control(frmmain, names.uninstallButton);
        if (install.container != names.frame || install.caption != texts::installCaption ||
            uninstall.container != names.frame || uninstall.caption != texts::uninstallCaption)
            return false;
    }
    return true;
}

static_assert(wellFormed(frmintro));
static_assert(wellFormed(frmmain));
// The tables are in GroupId order, so that controlsOf and wordsOf find each group's names.
constexpr bool groupsInOrder() {
    for (std::size_t i = 0; i < groupControls.size(); ++i)
        if (groupControls[i].group != addons::catalogue[i].id ||
            texts::groups[i].group != addons::catalogue[i].id)
            return false;
    return true;
}

static_assert(everyOptionHasItsBox(), "every add-on option has its check box");
static_assert(groupsInOrder());

} // namespace
} // namespace quelvara::forms
