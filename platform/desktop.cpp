#include "platform/desktop.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <string>

#include <sys/stat.h>

#if defined(QUELVARA_HAVE_XCB)
#include <xcb/xcb.h>

#include <array>
#include <cstring>
#include <memory>
#endif

namespace quelvara::platform {

#if defined(QUELVARA_HAVE_XCB)
namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace
#endif

void setTaskbarEntry(QWidget& window, bool shown) {
#if defined(QUELVARA_HAVE_XCB)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return; // not on X11 (offscreen, Wayland): nothing to do
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skip = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                            atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (!window.isVisible()) {
        // Before the window is mapped the property itself is read by the window manager; the
        // toolkit keeps what is there when it adds its own states on show.
        if (shown)
            xcb_delete_property(connection, id, state);
        else
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                                skip.size(), skip.data());
    } else {
        // A managed window's state belongs to the window manager: ask it.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = state;
        message.data.data32[0] = shown ? 0 : 1; // _NET_WM_STATE_REMOVE : _NET_WM_STATE_ADD
        message.data.data32[1] = skip[0];
        message.data.data32[2] = skip[1];
        message.data.data32[3] = 1; // from an ordinary application
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    }
    // The window's name is the stored caption, empty; only a taskbar entry needs one to show,
    // under both the newer and the older property.
    const QString name = shown ? QGuiApplication::applicationDisplayName() : QString();
    const QByteArray utf8 = name.toUtf8();
    const QByteArray latin1 = name.toLatin1();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_NAME"),
                        atom(connection, "UTF8_STRING"), 8, static_cast<uint32_t>(utf8.size()),
                        utf8.constData());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(latin1.size()), latin1.constData());
    xcb_flush(connection);
#else
    (void)window;
    (void)shown;
#endif
}

void leaveSessionBusUnstarted() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The bus library's own next place to look, before it starts a bus of its own: the user
    // bus's socket.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        // Asked of the system itself: the standard library's file-system calls would bring their
        // pages into every start.
        struct stat found {};
        if (stat((std::string(runtime) + "/bus").c_str(), &found) == 0 && S_ISSOCK(found.st_mode))
            return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

} // namespace quelvara::platform
