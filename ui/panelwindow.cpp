#include "ui/panelwindow.h"

#include "platform/desktop.h"
#include "ui/controls.h"
#include "ui/panelstyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace {
// The windows ask for the classic dialog face; where it is missing, a face of the same metrics
// keeps every caption and the wrapped prompt inside its box.
void substituteFonts() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
}
} // namespace

namespace quelvara::ui {

namespace {

// A screen reader knows each panel as a window, not as a filler of some other window.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    if (className != QLatin1String(PanelWindow::staticMetaObject.className()))
        return nullptr;
    auto* window = qobject_cast<PanelWindow*>(object);
    return window != nullptr ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

} // namespace

PanelWindow::PanelWindow(const forms::Window& stored, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    static const bool known = (QAccessible::installFactory(&accessibleFor), true);
    (void)known;
    PanelStyle::install();
    substituteFonts();
    // Every caption uses the dialog face, as a substitute draws it here, unless a control says
    // otherwise.
    const forms::Font& face = forms::substituteDialogFont;
    QFont dialog(text(face.family));
    dialog.setStyleHint(QFont::SansSerif);
    dialog.setPointSizeF(face.points);
    dialog.setWeight(static_cast<QFont::Weight>(face.weight));
    setFont(dialog);
    setObjectName(text(stored.name));
    setFixedSize(clientSize(stored));
    setWindowTitle(text(stored.caption));
    if (!stored.icon.empty())
        setWindowIcon(QIcon(QStringLiteral(":/") + text(stored.icon)));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    forms::PixelRect wanted = forms::windowPixels(stored);
    wanted.width = width();
    wanted.height = height();
    if (stored.placement == forms::Placement::Centred) {
        wanted.left = screen.x() + (screen.width() - width()) / 2;
        wanted.top = screen.y() + (screen.height() - height()) / 2;
    }
    // On a small screen at a large scale the window may not fit: its close image stays on it.
    const forms::PixelRect placed =
        forms::onScreen(wanted, {screen.x(), screen.y(), screen.width(), screen.height()});
    move(placed.left, placed.top);
}

void PanelWindow::setVisible(bool visible) {
    const bool showing = visible && !isVisible();
    // The native window is made here, once the window has its place. Made at the corner of the
    // screen and moved before it is shown, the toolkit may take the corner for its place for the
    // whole run (X11 with openbox), and open the drive list at the corner.
    if (showing)
        platform::setTaskbarEntry(*this, false);
    QWidget::setVisible(visible);
    // A window without a taskbar entry is not given the keyboard by every window manager.
    if (showing)
        activateWindow();
}

// Enter presses the focused push button, as on the game's own platform; there is no default
// button, so Enter anywhere else does nothing.
void PanelWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && button != nullptr && button->isEnabled() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PanelWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit endRequested();
}

void PanelWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange)
        platform::setTaskbarEntry(*this, isMinimized());
    QWidget::changeEvent(event);
}

} // namespace quelvara::ui
