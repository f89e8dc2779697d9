#pragma once
// The screen a window goes on: the monitor that will hold it, its density and its work area,
// asked of the monitor itself rather than of a window that is not there yet.

#include <windows.h>

namespace quelvara::win32 {

struct Screen {
    int dpi = 96; // dots an inch, 96 the standard
    RECT work{};  // the work area, in the system's pixels
};

// The monitor that holds the most of `area` (screen pixels), or the primary one where none
// does; of the primary one when `area` is null.
Screen screenOf(const RECT* area);

} // namespace quelvara::win32
