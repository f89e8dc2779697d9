#pragma once
// The screen a window goes on: the monitor that will hold it and its work area, asked of the
// monitor before the window is there; and the density the window is drawn at there, asked of
// the window once it is made.

#include <windows.h>

namespace quelvara::win32 {

struct Screen {
    int dpi = 96; // dots an inch, 96 the standard
    RECT work{};  // the work area, in the system's pixels
};

// The monitor that holds the most of `area` (screen pixels), or the primary one where none
// does; of the primary one when `area` is null. Its density is the system's one density, which
// a window made there corrects with densityOf() where its screen has a density of its own.
Screen screenOf(const RECT* area);

// The density of the screen that holds `window`.
int densityOf(HWND window);

} // namespace quelvara::win32
