#pragma once
// How both windows turn their stored layout (forms/) into widgets: each control is made under
// its stored name and given its stored place, caption, colours, font, pointer and focus.
#include "forms/layout.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <string_view>

namespace quelvara::ui {

inline QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline QColor colour(const forms::Colour& c) {
    return {c.red, c.green, c.blue};
}

inline QRect qrect(const forms::PixelRect& r) {
    return {r.left, r.top, r.width, r.height};
}

// The widget of a stored control on `window`: a check box of an array is found by its index.
QWidget* widgetOf(QWidget* window, const forms::Control& control);

// Gives `widget` what `control` of `form` stores: its name (and array index), its caption,
// colours, pointer and focus, whether it is shown, and what place() gives it.
void apply(QWidget* widget, const forms::Form& form, const forms::Control& control);

// Gives `widget` what `control` stores at the drawing of the panel it lies on: its font, image
// and border, and its place in its container's widget, past the container's border. A picture
// takes the size of its image, drawn at its place's size where the panel is drawn smaller than
// its screen's scale.
void place(QWidget* widget, const forms::Form& form, const forms::Control& control);

// Makes the stored control `name` (`index` in its array) as a W inside its container's widget
// on `window`, which must already exist.
template <typename W>
W* make(QWidget* window, const forms::Form& form, std::string_view name, int index = -1) {
    const forms::Control& control = forms::control(form, name, index);
    const forms::Control* container = forms::containerOf(form, control);
    QWidget* parent = container ? widgetOf(window, *container) : window;
    auto* widget = new W(parent);
    apply(widget, form, control);
    return widget;
}

// What a screen reader says of the window and of each of its controls, as the words of the
// form give it; a control they leave unnamed keeps its caption.
void describe(QWidget* window, const forms::Form& form);

// Focus moves in the stored tab order, over the controls that take it.
void orderFocus(QWidget* window, const forms::Form& form);

} // namespace quelvara::ui
