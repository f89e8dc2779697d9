#pragma once
// The system's libraries come from the system's own folder alone, never from the folder the
// program was started from, where anything may lie (a player's downloads). The program imports
// only libraries that Windows always takes from its own folder (its known libraries); the rest
// it loads itself, from there.

#include <windows.h>

namespace quelvara::win32 {

// First thing at start: every library loaded by name from then on, by the program or by the
// system's libraries for it, is looked for in the system folder alone, where the system knows
// how (Windows 8 on, and 7 with its update of 2011). Without it, systemLibrary() still names
// the folder itself.
void loadLibrariesFromSystemOnly();

// A library of the system's, `name` ("oleacc.dll"), loaded from the system folder; null when
// it is not there. Loaded once for the whole run: it is never let go.
HMODULE systemLibrary(const wchar_t* name);

} // namespace quelvara::win32
