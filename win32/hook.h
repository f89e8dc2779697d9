#pragma once
// Hooks on standard controls: a hook sees each of a control's messages before the control does,
// and answers it or leaves it to the control. Made on the window procedure alone (user32), so
// that the program needs no other library for it.

#include <windows.h>

#include <functional>
#include <optional>

namespace quelvara::win32 {

// Answers the message, or leaves it to the control (nullopt). Every hook also sees
// WM_NCDESTROY, its last message, whatever it answers.
using Hook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// The hook lives as long as the control; a later hook sees a message first and the control's
// own procedure last. Throws, as failed() does, when the system refuses it.
void hook(HWND control, Hook hook);

} // namespace quelvara::win32
