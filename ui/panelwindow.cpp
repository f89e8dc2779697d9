#include "ui/panelwindow.h"

#include "platform/desktop.h"

#include <QCloseEvent>

// The images are compiled into this library; a static library's resources must be registered
// by hand, and at global scope.
static void registerImages() {
    Q_INIT_RESOURCE(assets);
}

namespace quelvara::ui {

PanelWindow::PanelWindow(QSize clientSize, QWidget* parent) : QWidget(parent, Qt::Window) {
    registerImages();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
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
