#pragma once
// What a screen reader is told of the controls: the system's own account of each control, with
// the name, description and kind that the words of the form give it where the control cannot
// tell them itself (images, lists, the path field, the push buttons' groups), and the control's
// states (checked, focused, hidden, unavailable ...) and what acting on it does, read from the
// control itself each time: the system's account gives no states under Wine.

#include "forms/layout.h"

#include <windows.h>

#include <functional>
#include <string>

namespace quelvara::win32 {

// The control built for a stored one.
using ControlOf = std::function<HWND(const forms::Control&)>;

// Names the window and every control of it that `form` lays out.
void describe(HWND window, const forms::Form& form, const ControlOf& controlOf);

// Names one window: an empty name or description leaves the system's own; a zero role too.
void describe(HWND control, std::string name, std::string description, long role = 0);

} // namespace quelvara::win32
