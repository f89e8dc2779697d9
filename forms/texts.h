#pragma once
// Every word of both programs, in one place: the captions the stored layouts show, window and
// message titles, the messages, and what a screen reader says of each window and control. Each
// is kept by what it names (a group, an option, a control, a kind of trouble), never found by
// comparing other text. Both front ends take them from here, so that they say the same.

#include "addons/catalogue.h"
#include "addons/report.h"
#include "forms/layout.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelvara::forms::texts {

// The program as the window system names it: a minimised window, a message's title.
inline constexpr std::string_view programName = "Quelvara";

// ---- The captions of the stored layouts, letter for letter.

inline constexpr std::string_view installCaption = "Q[  Install  ]Q";
inline constexpr std::string_view uninstallCaption = "Q[  UnInstall  ]Q";

// The path field's first text: the game directory until the player chooses one.
inline constexpr std::string_view pathPrompt = "Your Subspace Path . .";
// The prompt above it.
inline constexpr std::string_view promptCaption =
    "Where is the directory of Subspace on your cumputer?";

namespace detail {

inline constexpr std::string_view squadAddonOptions[] = {
    "Upper-Right Display",
    "Quelvara Flags",
    "Quelvara Healthbar",
    "Icons (Portal, bullets etc.)",
    "Prizes",
    "Repeller",
    "Rocket",
    "Most Points Crown",
};
inline constexpr std::string_view bannerOptions[] = {
    "Official Banner",
    "Cadet Banner",
    "Turret Banner -I-",
    "Turrer Banner -II-",
};
inline constexpr std::string_view graphicsOptions[] = {
    "Star Wars Ships", "Bullet trails", "Most Point Crown", "Prizes", "Energy Font", "Health Bar",
};
inline constexpr std::string_view soundOptions[] = {
    "Bombs", "Guns",    "Explosions", "Mines", "Portals",   "Repels",
    "Warps", "Rockets", "Walls ",     "Alarm", "EMP Bombs", "Thrust",
};

} // namespace detail

struct GroupWords {
    addons::GroupId group;
    std::string_view frameCaption; // the group's title on its frame: artwork more than words
    std::string_view spoken;       // the group as a screen reader names it
    std::span<const std::string_view> options; // each option's check box caption, by index
};

// In GroupId order.
inline constexpr std::array<GroupWords, 4> groups = {{
    {addons::GroupId::SquadAddons, "-|[ QuELvarA Addons ]|-", "QuELvarA add-ons",
     detail::squadAddonOptions},
    {addons::GroupId::SquadBanners, "-|[ QuELvarA Banners ]|-", "QuELvarA banners",
     detail::bannerOptions},
    {addons::GroupId::ThemedGraphics, "-|[ Star Wars GRAPHIX ]|-", "Star Wars graphics",
     detail::graphicsOptions},
    {addons::GroupId::ThemedSounds, "-|[ Star Wars SOUND ]|-", "Star Wars sounds",
     detail::soundOptions},
}};

constexpr const GroupWords& wordsOf(addons::GroupId id) {
    return groups[static_cast<std::size_t>(id)];
}

constexpr std::string_view optionCaption(addons::GroupId id, std::size_t index) {
    return wordsOf(id).options[index];
}

// ---- Titles and the game-directory window's messages.

// A message's title: what it is about, then the program. Qt adds the program itself; the
// Windows program writes it whole.
inline constexpr std::string_view titleSeparator = " \u2014 ";
std::string messageTitle(std::string_view subject);

// What the game-directory window's messages are about.
inline constexpr std::string_view gameDirectory = "Game directory";
std::string driveRefused(std::string_view drive, std::string_view reason);
std::string directoryRefused(std::string_view reason);

// A name from outside the program (typed, read from disk, or the system's words about it) as a
// message shows it within a sentence: set apart from the text around it for the direction of
// writing (U+2068 ... U+2069), so that a right-to-left name or an override in it cannot turn the
// rest of the line around, and each control character in it (line breaks, direction marks and
// overrides, other invisible controls) and each byte that is not UTF-8 shown as "<U+202E>" or
// "<0xE9>", never acted on. In a message's sentences the blanks beside a name stand inside its
// isolate. A reason on a line of its own, a paragraph of its own, is shown with its controls so
// but not set apart.
std::string shownName(std::string_view name);

// ---- The failure message.

// Its parts, for screen readers, and its one button.
inline constexpr std::string_view warning = "Warning";
inline constexpr std::string_view whatWentWrong = "What went wrong";
inline constexpr std::string_view ok = "OK";

// One trouble of the report: what went wrong, where and what it cost, which leads (in bold); what
// the player can do about it, where that is clear; and the files it cost, each line indented:
// their names in one line, or one reason a line where nothing else tells.
struct Paragraph {
    std::string heading;
    std::string advice{};
    std::vector<std::string> lines{};
    bool operator==(const Paragraph&) const = default;
};

struct Message {
    std::string title; // the operation, as its button reads it
    std::vector<Paragraph> paragraphs;
};

Message failureMessage(const addons::Report& report);
// The failures of an Install or UnInstall, grouped, in words; the path field's first text as a
// game directory is no game directory chosen.
Message failureMessage(addons::Operation operation, const addons::Failures& failures);

// The message as text, as it is shown, read out and copied: each heading, its advice on the
// next line, its lines indented by four blanks; a blank line between paragraphs; no line end
// after the last line.
std::string plainText(const Message& message);
inline constexpr std::string_view indent = "    ";

// ---- What a screen reader says.

// Of a window or a control. An empty name: the control's own caption says it (check boxes,
// labels).
struct Spoken {
    std::string name;
    std::string description{};
};

Spoken spoken(const Form& form);
Spoken spoken(const Form& form, const Control& control);

// The label that names a control on the screen, where one does: the path field's prompt. A
// screen reader reads it with the control. Null for every other control.
const Control* labelOf(const Form& form, const Control& control);

// What a control does when a screen reader acts for the player, as MSAA names it: a push
// button or an image that acts when clicked is pressed, a check box checked or unchecked.
inline constexpr std::string_view pressAction = "Press";
inline constexpr std::string_view checkAction = "Check";
inline constexpr std::string_view uncheckAction = "Uncheck";

} // namespace quelvara::forms::texts
