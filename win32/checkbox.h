#pragma once
// A check box drawn at its window's density. The system draws a check box's box at the
// system's density whatever its window is drawn at, so a window drawn smaller to fit its screen
// would show boxes too large for their rows; the control keeps its behaviour and its state
// (BM_GETCHECK), and is drawn here: box, caption and focus mark, in the colours its parent
// gives it as for any check box.

#include <windows.h>

namespace quelvara::win32 {

// From now on `box`, a standard check box, is drawn at the density `dpi` holds, which outlives
// the box.
void drawAtDensity(HWND box, const int& dpi);

// Draws `box` into `dc` at `dpi`: what it shows on the screen.
void paintCheckBox(HWND box, HDC dc, int dpi);

} // namespace quelvara::win32
