#pragma once
// The system's standard control for each kind of stored control: its class, styles and edge.

#include "forms/layout.h"

#include <windows.h>

namespace quelvara::win32 {

// The standard control for `control`, a child of `parent` with identifier `id`, at `place` in
// its parent, shown or hidden as the layout has it; pictures are the program's own
// (win32/picture.h). Throws, as failed() does, when the system refuses it.
HWND makeStandardControl(const forms::Control& control, HWND parent, int id, const RECT& place);

} // namespace quelvara::win32
