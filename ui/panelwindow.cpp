#include "ui/panelwindow.h"

#include "platform/desktop.h"

#include <QCloseEvent>
#include <QFont>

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

PanelWindow::PanelWindow(QSize clientSize, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    substituteFonts();
    // Every caption uses the dialog face at its usual size unless a control says otherwise.
    QFont dialog(QStringLiteral("MS Sans Serif"));
    dialog.setStyleHint(QFont::SansSerif);
    dialog.setPointSizeF(7.5);
    setFont(dialog);
    setFixedSize(clientSize);
    setWindowTitle(QString());
    platform::setTaskbarEntry(*this, false);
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
