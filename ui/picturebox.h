#pragma once
#include <QLabel>
#include <QPixmap>

namespace quelvara::ui {

// A picture area: shows one image at its own size, optionally inside the standard sunken 3-D
// border (2 px wide at the standard density), and reports clicks and pointer movement over
// itself (not over the controls it contains).
class PictureBox : public QLabel {
    Q_OBJECT
public:
    enum class Border { None, Sunken };

    explicit PictureBox(QWidget* parent = nullptr);

    // Shows the image and takes its size (with the border, if any, `edge` wide).
    void setImage(const QPixmap& image, Border border = Border::None, int edge = 2);
    Border border() const { return border_; }

    // Makes the picture an image button: while it has the focus, Space and Enter press it as a
    // click does and a focus mark shows on it, and screen readers know it as a button that can
    // be pressed. Any other picture takes the focus in its turn but does nothing with keys.
    void setImageButton(bool button);
    bool isImageButton() const { return button_; }

    // What a click, a key or a screen reader's press action does on an image button.
    void press();

signals:
    void clicked();
    void pointerMoved();
    // The keyboard has moved the focus here.
    void focusEntered();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
    bool button_ = false;
    Border border_ = Border::None;
    int edge_ = 0;
};

// A label that reports pointer movement over itself.
class PointerLabel : public QLabel {
    Q_OBJECT
public:
    explicit PointerLabel(QWidget* parent = nullptr);

signals:
    void pointerMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace quelvara::ui
