#pragma once
// Window-system traits that the toolkit does not offer.

class QWidget;

namespace quelvara::platform {

// Gives a top-level window a taskbar (and pager) entry or takes it away. Safe to call before the
// window is shown and on platforms without such a notion.
void setTaskbarEntry(QWidget& window, bool shown);

} // namespace quelvara::platform
