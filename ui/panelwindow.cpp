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

// The screen as the rule sees it: the toolkit places in units of the standard density and
// scales them by the screen's scale itself.
forms::Screen asSeen(const QScreen& screen) {
    const QRect work = screen.availableGeometry();
    const QPoint corner = screen.geometry().topLeft();
    return {forms::standardDpi * screen.devicePixelRatio(),
            forms::standardDpi,
            {work.x(), work.y(), work.width(), work.height()},
            {corner.x(), corner.y()}};
}

} // namespace

PanelWindow::PanelWindow(const forms::Form& form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), form_(form) {
    static const bool known = (QAccessible::installFactory(&accessibleFor), true);
    (void)known;
    PanelStyle::install();
    substituteFonts();
    const forms::Window& stored = form.window;
    setObjectName(text(stored.name));
    setWindowTitle(text(stored.caption));
    if (!stored.icon.empty())
        setWindowIcon(QIcon(QStringLiteral(":/") + text(stored.icon)));
    // The controls are made next, at this drawing.
    drawOn(*QGuiApplication::primaryScreen());
}

forms::Drawing PanelWindow::drawingOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* panel = qobject_cast<const PanelWindow*>(w))
            return panel->drawing();
        // A dialog over a panel is drawn as the desktop draws it; a drop-down list is part of
        // its control.
        if (w->isWindow() && w->windowType() != Qt::Popup)
            break;
    }
    return {};
}

void PanelWindow::drawOn(const QScreen& screen) {
    const forms::Drawing wanted = forms::drawing(form_.window, asSeen(screen));
    if (laidOut_ && wanted == drawing_)
        return;
    const bool rescaled = !laidOut_ || wanted.unitsPerInch != drawing_.unitsPerInch;
    drawing_ = wanted;
    laidOut_ = true;
    if (rescaled) {
        // Every caption uses the dialog face at its usual size unless a control says otherwise.
        // The stored windows' dialog face, as its substitute draws it here.
        const forms::Font& face = forms::substituteDialogFont;
        QFont dialog(text(face.family));
        dialog.setStyleHint(QFont::SansSerif);
        dialog.setPointSizeF(face.points * drawing_.scale());
        dialog.setWeight(static_cast<QFont::Weight>(face.weight));
        setFont(dialog);
        for (const forms::Control& control : form_.controls)
            if (QWidget* widget = widgetOf(this, control))
                place(widget, form_, control);
    }
    // On a small screen at a large scale the window may not fit even at the standard density:
    // its close image stays on the screen.
    setFixedSize(drawing_.place.width, drawing_.place.height);
    move(drawing_.place.left, drawing_.place.top);
}

void PanelWindow::setVisible(bool visible) {
    const bool showing = visible && !isVisible();
    // The native window is made here, once the window has its place on the screen it shows on.
    // Made at the corner of the screen and moved before it is shown, the toolkit may take the
    // corner for its place for the whole run (X11 with openbox), and open the drive list at the
    // corner.
    if (showing) {
        if (const QScreen* on = screen())
            drawOn(*on);
        platform::setTaskbarEntry(*this, false);
    }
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
