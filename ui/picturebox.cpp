#include "ui/picturebox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace quelvara::ui {

namespace {

// The standard sunken 3-D edge: its outer line dark grey above and left, white below and right;
// its inner line near black above and left, light grey below and right. Each line is half the
// edge.
const QColor outerShadow(0x80, 0x80, 0x80);
const QColor outerLight(0xFF, 0xFF, 0xFF);
const QColor innerShadow(0x40, 0x40, 0x40);
const QColor innerLight(0xD4, 0xD0, 0xC8);

void drawEdgeLine(QPainter& p, const QRectF& r, qreal line, const QColor& shadow,
                  const QColor& light) {
    p.fillRect(QRectF(r.left(), r.top(), r.width() - line, line), shadow);
    p.fillRect(QRectF(r.left(), r.top(), line, r.height() - line), shadow);
    p.fillRect(QRectF(r.left(), r.bottom() - line, r.width(), line), light);
    p.fillRect(QRectF(r.right() - line, r.top(), line, r.height()), light);
}

// What a screen reader knows of an image button: a button with a press action.
class ImageButtonAccessible : public QAccessibleWidget {
public:
    explicit ImageButtonAccessible(PictureBox* picture)
        : QAccessibleWidget(picture, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<PictureBox*>(widget())->press();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction())
            return {QStringLiteral("Space"), QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// Other pictures are left to the toolkit, which knows them as images.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
    if (className != QLatin1String(PictureBox::staticMetaObject.className()))
        return nullptr;
    auto* picture = qobject_cast<PictureBox*>(object);
    return picture != nullptr && picture->isImageButton() ? new ImageButtonAccessible(picture)
                                                          : nullptr;
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    static const bool known = (QAccessible::installFactory(&accessibleFor), true);
    (void)known;
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::TabFocus);
}

void PictureBox::setImage(const QPixmap& image, Border border, int edge) {
    border_ = border;
    edge = border == Border::Sunken ? edge : 0;
    edge_ = edge;
    setFrameStyle(QFrame::NoFrame);
    setContentsMargins(edge, edge, edge, edge);
    setPixmap(image);
    setFixedSize(image.deviceIndependentSize().toSize() + QSize(2 * edge, 2 * edge));
}

void PictureBox::setImageButton(bool button) {
    button_ = button;
    update();
}

void PictureBox::press() {
    emit clicked();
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

// Keys that a contained control leaves come up to here too: only the picture's own focus
// counts.
void PictureBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool pressKey = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (button_ && hasFocus() && pressKey &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        event->accept();
        press();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PictureBox::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    update();
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        emit focusEntered();
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (border_ != Border::Sunken && !(button_ && hasFocus()))
        return;
    QPainter p(this);
    if (border_ == Border::Sunken) {
        const qreal line = edge_ / 2.0;
        const QRectF all(rect());
        drawEdgeLine(p, all, line, outerShadow, outerLight);
        drawEdgeLine(p, all.adjusted(line, line, -line, -line), line, innerShadow, innerLight);
    }
    if (button_ && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = contentsRect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

PointerLabel::PointerLabel(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
}

void PointerLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit pointerMoved();
}

} // namespace quelvara::ui
