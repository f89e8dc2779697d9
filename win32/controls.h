#pragma once
// What the controls share: containers that hand their children's messages on to the
// window, hooks on standard controls, and telling real pointer movement from the system's own.

#include <windows.h>

#include <functional>
#include <optional>
#include <string_view>

namespace quelvara::win32 {

// A container's children report to it (commands, colour requests, owner drawing); the window
// answers them all, so a container hands these on to its own parent. Nothing for any other
// message.
std::optional<LRESULT> forwardToParent(HWND container, UINT message, WPARAM w, LPARAM l);

// A hook on a standard control: it sees each message first and answers it, or leaves it to the
// control (nullopt). The hook lives as long as the control; a later hook sees a message first.
using Hook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
void hook(HWND control, Hook hook);

// The system also reports a pointer move when a window appears or vanishes under a pointer that
// stays put; only a move to another place on the screen counts as the pointer moving.
bool pointerReallyMoved();

// A window, class or library the windows need could not be made: throws a runtime_error that
// names the call and the system's reason, for the player to read.
[[noreturn]] void failed(std::string_view call);

} // namespace quelvara::win32
