#pragma once
// What the controls share: containers that hand their children's messages on to the
// window, and telling real pointer movement from the system's own.

#include <windows.h>

#include <optional>
#include <string_view>

namespace quelvara::win32 {

// A container's children report to it (commands, colour requests, owner drawing); the window
// answers them all, so a container hands these on to its own parent. Nothing for any other
// message.
std::optional<LRESULT> forwardToParent(HWND container, UINT message, WPARAM w, LPARAM l);

// The system also reports a pointer move when a window appears or vanishes under a pointer that
// stays put; only a move to another place on the screen counts as the pointer moving. One for
// each window, shared by its controls: the first move a window hears of counts, wherever
// another window last saw the pointer.
class PointerMoves {
public:
    // For the pointer message being handled.
    bool reallyMoved();

private:
    std::optional<DWORD> last_;
};

// A window, class or library the windows need could not be made: throws a runtime_error that
// names the call and the system's reason, for the player to read.
[[noreturn]] void failed(std::string_view call);

} // namespace quelvara::win32
