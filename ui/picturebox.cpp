#include "ui/picturebox.h"

#include <QMouseEvent>

namespace quelvara::ui {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::TabFocus);
}

void PictureBox::setImage(const QPixmap& image, Border border) {
    if (border == Border::Sunken) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    setPixmap(image);
    const int edge = 2 * frameWidth();
    setFixedSize(image.deviceIndependentSize().toSize() + QSize(edge, edge));
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

// A click is a left press and release both on this picture, as on a push button.
void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    if (event->button() == Qt::LeftButton && wasPressed &&
        rect().contains(event->position().toPoint()))
        emit clicked();
}

// Movement over a contained control that does not take it comes up to here; it is that
// control's, not this picture's.
void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (childAt(event->position().toPoint()) == nullptr)
        emit pointerMoved();
}

PointerLabel::PointerLabel(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
}

void PointerLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit pointerMoved();
}

} // namespace quelvara::ui
