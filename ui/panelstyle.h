#pragma once
// The look both windows share where the desktop's own style would draw it otherwise: a focus
// mark that shows on black, on the images and on the push buttons, frames whose caption sits on
// the frame line at its top left, the line drawn as the standard etched frame, a drive list that
// opens its list under itself, and the style's own lengths at the panel's drawing.

#include <QColor>
#include <QProxyStyle>

namespace quelvara::ui {

class PanelStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the desktop's own style.
    PanelStyle();

    // Makes it the application's style, unless it is already.
    static void install();

    // The focus mark: a light line around a dark one, so that one of the two stands out against
    // whatever lies under it (the light one is 21:1 against black) and the dark one keeps it
    // clear of a caption inside it.
    static constexpr QColor focusLight{0xFF, 0xFF, 0xFF};
    static constexpr QColor focusDark{0x00, 0x00, 0x00};

    // A length of the desktop's style as the panel that `widget` lies on is drawn: smaller
    // where the panel is drawn smaller than its screen's scale, never gone.
    static int scaled(int length, const QWidget* widget);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    // A push button shows the same focus mark as every other control, on its outer edge,
    // where the light line stands against the frame's black and the dark one against the
    // button's face.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace quelvara::ui
