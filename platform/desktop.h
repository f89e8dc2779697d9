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

} // namespace quelvara::platform
