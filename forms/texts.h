#pragma once
// The words of both programs beyond the stored captions: window and message titles, the
// messages of the game-directory window, and what a screen reader says of each window and
// control. Both front ends take them from here, so that they say the same.

#include "forms/layout.h"

#include <string>
#include <string_view>

namespace quelvara::forms::texts {

// The program as the window system names it: a minimised window, a message's title.
inline constexpr std::string_view programName = "Quelvara";

// A message's title: what it is about, then the program. Qt adds the program itself; the
// Windows program writes it whole.
inline constexpr std::string_view titleSeparator = " \u2014 ";
std::string messageTitle(std::string_view subject);

// What the game-directory window's messages are about.
inline constexpr std::string_view gameDirectory = "Game directory";
std::string driveRefused(std::string_view drive, std::string_view reason);
std::string directoryRefused(std::string_view reason);

// The failure message's parts, for screen readers and its one button.
inline constexpr std::string_view warning = "Warning";
inline constexpr std::string_view whatWentWrong = "What went wrong";
inline constexpr std::string_view ok = "OK";

// What a screen reader says of a window or a control. An empty name: the control's own caption
// says it (check boxes, labels).
struct Spoken {
    std::string name;
    std::string description{};
};

Spoken spoken(const Form& form);
Spoken spoken(const Form& form, const Control& control);

// The label that names a control on the screen, where one does: the path field's prompt. A
// screen reader reads it with the control. Null for every other control.
const Control* labelOf(const Form& form, const Control& control);

// The group a frame shows, as it is spoken: its caption is artwork, not words.
std::string_view spokenGroup(std::string_view frameCaption);

} // namespace quelvara::forms::texts
