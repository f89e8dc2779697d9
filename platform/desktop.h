#pragma once
// Window-system traits that the toolkit does not offer.

class QWidget;

namespace quelvara::platform {

// Gives a top-level window a taskbar (and pager) entry, under the program's name, or takes it
// away together with the name, on an X11 desktop (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER,
// _NET_WM_NAME and WM_NAME). Makes the native window when it does not exist yet, so call it
// once the window has its place. Safe to call before the window is shown; elsewhere
// (offscreen, Wayland) it does nothing. The Windows program has its own front end without Qt,
// which gives its windows their taskbar entries itself.
void setTaskbarEntry(QWidget& window, bool shown);

// Call before the application object exists. With no session bus to be found (no address in
// the environment, no user bus socket), the toolkit's screen-reader bridge would have the bus
// library start one (dbus-launch and a dbus-daemon), which outlives the program; no screen reader
// listens on such a bus, so the program names a bus that is not there instead.
void leaveSessionBusUnstarted();

} // namespace quelvara::platform
