#pragma once
// A Qt window against its stored form: every control under its name, in its container, at its
// place on the window, with its caption, colours, font, pointer, focus and visibility. Gives
// one line for each difference, so a failed comparison names them all. Places, sizes and fonts
// are the stored ones at the scale the window is drawn at (`drawing`): the stored pixels
// themselves at the screen's own scale.

#include "forms/layout.h"
#include "forms/screen.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace quelvara::test {

inline QString qtext(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline QWidget* storedWidget(QWidget* window, const forms::Control& c) {
    const QVariant index = c.index >= 0 ? QVariant(c.index) : QVariant();
    for (QWidget* w : window->findChildren<QWidget*>(qtext(c.name)))
        if (w->property("index") == index)
            return w;
    return nullptr;
}

inline QString shownText(QWidget* w) {
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(w))
        return frame->title();
    if (auto* field = qobject_cast<QLineEdit*>(w))
        return field->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return {};
}

inline QString shown(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where `c` lies on the window at `drawing`: its own place plus, for each container it lies in,
// the container's place and border, each length drawn on its own.
inline forms::PixelRect drawnOnWindow(const forms::Form& form, const forms::Control& c,
                                      const forms::Drawing& drawing) {
    forms::PixelRect r = drawing.rect(c.place);
    for (const forms::Control* outer = forms::containerOf(form, c); outer;
         outer = forms::containerOf(form, *outer)) {
        const forms::PixelRect o = drawing.rect(outer->place);
        const int edge = drawing.length(forms::borderTwips(outer->border));
        r.left += o.left + edge;
        r.top += o.top + edge;
    }
    return r;
}

inline QStringList differencesFromForm(QWidget* window, const forms::Form& form,
                                       const forms::Drawing& drawing = {}) {
    QStringList out;
    auto differ = [&out](const QString& what, const QString& got, const QString& stored) {
        if (got != stored)
            out << QStringLiteral("%1: %2, stored %3").arg(what, got, stored);
    };
    const forms::PixelRect size =
        drawing.rect({form.window.left, form.window.top, form.window.width, form.window.height});
    differ(QStringLiteral("window name"), window->objectName(), qtext(form.window.name));
    differ(QStringLiteral("window size"), shown(QRect(QPoint(), window->size())),
           shown(QRect(0, 0, size.width, size.height)));
    // A stored place counts from the corner of the window's screen; where the window would not
    // be wholly on the screen there, it is moved.
    const QRect stored(window->screen()->geometry().topLeft() + QPoint(size.left, size.top),
                       QSize(size.width, size.height));
    if (form.window.placement == forms::Placement::Stored &&
        window->screen()->availableGeometry().contains(stored))
        differ(QStringLiteral("window place"), shown(window->geometry()), shown(stored));
    differ(QStringLiteral("window title"), window->windowTitle(), qtext(form.window.caption));
    differ(QStringLiteral("window icon"), QString::number(!window->windowIcon().isNull()),
           QString::number(!form.window.icon.empty()));

    for (const forms::Control& c : form.controls) {
        const QString name =
            c.index < 0 ? qtext(c.name) : QStringLiteral("%1(%2)").arg(qtext(c.name)).arg(c.index);
        QWidget* w = storedWidget(window, c);
        if (!w) {
            out << name + QStringLiteral(": missing");
            continue;
        }
        const QString container =
            c.container.empty() ? qtext(form.window.name) : qtext(c.container);
        differ(name + QStringLiteral(" container"), w->parentWidget()->objectName(), container);
        const forms::PixelRect r = drawnOnWindow(form, c, drawing);
        differ(name + QStringLiteral(" place"), shown(QRect(w->mapTo(window, QPoint()), w->size())),
               shown(QRect(r.left, r.top, r.width, r.height)));
        differ(name + QStringLiteral(" caption"), shownText(w), qtext(c.caption));
        const QPalette p = w->palette();
        if (c.background)
            differ(name + QStringLiteral(" background"), p.color(w->backgroundRole()).name(),
                   QColor(c.background->red, c.background->green, c.background->blue).name());
        if (c.text)
            differ(name + QStringLiteral(" text colour"), p.color(w->foregroundRole()).name(),
                   QColor(c.text->red, c.text->green, c.text->blue).name());
        if (c.font) {
            const QFont f = w->font();
            differ(name + QStringLiteral(" font"),
                   QStringLiteral("%1 %2 %3").arg(f.family()).arg(f.pointSizeF()).arg(f.weight()),
                   QStringLiteral("%1 %2 %3")
                       .arg(qtext(c.font->family))
                       .arg(c.font->points * drawing.scale())
                       .arg(c.font->weight));
        }
        // The standard pointer is the arrow, except the text cursor over a text field.
        const Qt::CursorShape pointer =
            c.pointer == forms::Pointer::Crosshair ? Qt::CrossCursor
            : c.pointer == forms::Pointer::Default && c.kind == forms::Kind::TextField
                ? Qt::IBeamCursor
                : Qt::ArrowCursor;
        differ(name + QStringLiteral(" pointer"), QString::number(w->cursor().shape()),
               QString::number(pointer));
        differ(name + QStringLiteral(" takes focus"),
               QString::number(w->focusPolicy() != Qt::NoFocus),
               QString::number(forms::takesFocus(c)));
        differ(name + QStringLiteral(" shown"), QString::number(w->isVisibleTo(window)),
               QString::number(c.shown));
    }
    return out;
}

} // namespace quelvara::test
