#pragma once
// Window-system traits that the toolkit does not offer.

class QWidget;

namespace quelvara::platform {

// Gives a top-level window a taskbar (and pager) entry or takes it away, on an X11 desktop
// (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER). Safe to call before the window is shown;
// elsewhere (offscreen, Wayland) it does nothing. The Windows program has its own front end
// without Qt, which gives its windows their taskbar entries itself.
void setTaskbarEntry(QWidget& window, bool shown);

} // namespace quelvara::platform
