#include "forms/texts.h"

#include "addons/catalogue.h"

#include <algorithm>
#include <iterator>

namespace quelvara::forms::texts {

namespace {

using addons::GroupId;

struct GroupWords {
    GroupId id;
    std::string_view spoken;
};

constexpr GroupWords groupWords[] = {
    {GroupId::SquadAddons, "QuELvarA add-ons"},
    {GroupId::SquadBanners, "QuELvarA banners"},
    {GroupId::ThemedGraphics, "Star Wars graphics"},
    {GroupId::ThemedSounds, "Star Wars sounds"},
};

// Controls whose words do not follow from the layout, by window and name.
struct Fixed {
    std::string_view window;
    std::string_view control;
    std::string_view name;
    std::string_view description;
};

constexpr Fixed fixed[] = {
    {"frmintro", "Picture1", "Background picture", ""},
    {"frmintro", "Drive1", "Drive", "The drive the directory list shows"},
    {"frmintro", "Dir1", "Directory",
     "Enter or a double-click opens the highlighted directory and makes it the game directory"},
    {"frmintro", "picnextoff", "Next", ""},
    {"frmintro", "picnexton", "Next",
     "Goes on to the add-ons, with the game directory in the path field"},
    {"frmintro", "Picture2", "Close", "Ends the program"},
    {"frmintro", "txtpath", "Game directory", ""},
    {"frmmain", "Picture1", "Background picture", ""},
    {"frmmain", "Picture2", "Close", "Ends the program"},
    {"frmmain", "Picture3", "Minimise", "Minimises the window"},
};

// Labels and the controls they name on the screen, by window.
struct Labelled {
    std::string_view window;
    std::string_view control;
    std::string_view label;
};

constexpr Labelled labels[] = {{"frmintro", "txtpath", "Label1"}};

// The banner previews stand beside the banner options' boxes, in option order.
constexpr std::string_view previews[] = {"Picture4", "Picture5", "Picture6", "Picture7"};

} // namespace

std::string messageTitle(std::string_view subject) {
    return std::string(subject) + std::string(titleSeparator) + std::string(programName);
}

std::string driveRefused(std::string_view drive, std::string_view reason) {
    return "The drive " + std::string(drive) + " cannot be opened: " + std::string(reason);
}

std::string directoryRefused(std::string_view reason) {
    return "The directory cannot be opened: " + std::string(reason);
}

const Control* labelOf(const Form& form, const Control& control) {
    for (const Labelled& l : labels)
        if (l.window == form.window.name && l.control == control.name && control.index == -1)
            return &forms::control(form, l.label);
    return nullptr;
}

std::string_view spokenGroup(std::string_view frameCaption) {
    for (const GroupWords& g : groupWords)
        if (addons::group(g.id).frameCaption == frameCaption)
            return g.spoken;
    return {};
}

Spoken spoken(const Form& form) {
    if (form.window.name == "frmintro")
        return {"Quelvara add-ons: game directory"};
    return {"Quelvara add-ons"};
}

Spoken spoken(const Form& form, const Control& control) {
    for (const Fixed& f : fixed)
        if (f.window == form.window.name && f.control == control.name)
            return {std::string(f.name), std::string(f.description)};
    if (form.window.name != "frmmain")
        return {};
    const auto preview = std::find(std::begin(previews), std::end(previews), control.name);
    if (preview != std::end(previews)) {
        const auto option = static_cast<std::size_t>(preview - std::begin(previews));
        return {"Preview of " +
                std::string(addons::group(GroupId::SquadBanners).options[option].caption)};
    }
    if (control.kind == Kind::Frame)
        return {std::string(spokenGroup(control.caption))};
    if (control.kind == Kind::PushButton) {
        const Control* frame = forms::containerOf(form, control);
        const std::string group(frame ? spokenGroup(frame->caption) : std::string_view());
        if (control.caption == addons::installCaption)
            return {"Install", "Installs the ticked " + group};
        if (control.caption == addons::uninstallCaption)
            return {"UnInstall", "Uninstalls the ticked " + group};
    }
    return {};
}

} // namespace quelvara::forms::texts
