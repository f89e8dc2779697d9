#pragma once
// What both windows do to each control they place: name it after the stored control, and give
// it its stored colours.
#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <string_view>

namespace quelvara::ui {

inline QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

template <typename W> W* named(W* widget, std::string_view name) {
    widget->setObjectName(text(name));
    return widget;
}

// A control drawn in its own colours over the background picture. Check boxes fill with the
// button colour and text fields with the base colour, so the control's own roles are set as
// well as the window's.
inline void colour(QWidget* widget, const QColor& background, const QColor& foreground) {
    QPalette p = widget->palette();
    for (auto role : {QPalette::Window, widget->backgroundRole()})
        p.setColor(role, background);
    for (auto role : {QPalette::WindowText, widget->foregroundRole()})
        p.setColor(role, foreground);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

} // namespace quelvara::ui
