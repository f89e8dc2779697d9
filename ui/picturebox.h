#pragma once
#include <QLabel>
#include <QPixmap>

namespace quelvara::ui {

// A picture area: shows one image at its own size, optionally inside a 2 px sunken border, and
// reports clicks and pointer movement over itself (not over the controls it contains).
class PictureBox : public QLabel {
    Q_OBJECT
public:
    enum class Border { None, Sunken };

    explicit PictureBox(QWidget* parent = nullptr);

    // Shows the image and takes its size (with the border, if any).
    void setImage(const QPixmap& image, Border border = Border::None);

signals:
    void clicked();
    void pointerMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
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
