#pragma once
// A panel's taskbar entry while it is minimised, so that the player can bring it back. The
// system's taskbar object is a COM object: COM, and its library, start the first time an entry
// is asked for, not at every start of the program.

#include <windows.h>

#include <string>

namespace quelvara::win32 {

class TaskbarEntry {
public:
    // For `window`, whose stored caption is `caption`.
    TaskbarEntry(HWND window, std::wstring caption);

    // Takes or gives up the entry; nothing when it already has that.
    void set(bool entry);

private:
    HWND window_;
    std::wstring caption_;
    bool entry_ = false;
};

} // namespace quelvara::win32
