#include "ui/panelstyle.h"

#include "ui/panelwindow.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace quelvara::ui {

namespace {

// The standard etched frame line: a shadow line with a highlight line one pixel inside it.
const QColor etchShadow(0x80, 0x80, 0x80);
const QColor etchHighlight(0xFF, 0xFF, 0xFF);

// The caption stands this far in from the frame's left edge, with this much room on either
// side of its text where the line stops.
constexpr int captionLeft = 8;
constexpr int captionGap = 2;

} // namespace

PanelStyle::PanelStyle() = default;

void PanelStyle::install() {
    if (qobject_cast<PanelStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new PanelStyle);
}

int PanelStyle::scaled(int length, const QWidget* widget) {
    const double scale = PanelWindow::drawingOf(widget).scale();
    if (scale == 1 || length <= 0)
        return length;
    return std::max(1, qRound(length * scale));
}

int PanelStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const {
    return scaled(QProxyStyle::pixelMetric(metric, option, widget), widget);
}

void PanelStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || button == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The desktop's style marks the focus in its own colours, or not at all: the button is drawn
    // without it, and the mark over it.
    QStyleOptionButton plain = *button;
    plain.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    if (!(button->state & State_HasFocus))
        return;
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(*button);
    drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
}

void PanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // As the desktop does, the mark shows once the keyboard has moved the focus.
    if (!(option->state & State_KeyboardFocusChange))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    const QRect outer = option->rect.adjusted(0, 0, -1, -1);
    painter->setPen(QPen(focusLight, 0));
    painter->drawRect(outer);
    painter->setPen(QPen(focusDark, 0));
    painter->drawRect(outer.adjusted(1, 1, -1, -1));
    painter->restore();
}

int PanelStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    // A drop-down list opens under its field, not over it around the current entry.
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect PanelStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                 SubControl part, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect all = box->rect;
    const int textHeight = box->fontMetrics.height();
    const int textWidth = box->fontMetrics.horizontalAdvance(box->text);
    const int gap = scaled(captionGap, widget);
    switch (part) {
    case SC_GroupBoxLabel:
        if (box->text.isEmpty())
            return {};
        return {all.left() + scaled(captionLeft, widget), all.top(), textWidth + 2 * gap,
                textHeight};
    case SC_GroupBoxFrame:
        // The line runs through the middle of the caption.
        return all.adjusted(0, textHeight / 2, 0, 0);
    case SC_GroupBoxContents: {
        const int edge = scaled(2, widget);
        return all.adjusted(edge, textHeight, -edge, -edge);
    }
    default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

void PanelStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (box->subControls & SC_GroupBoxFrame) {
        const QRect frame =
            subControlRect(control, option, SC_GroupBoxFrame, widget).adjusted(0, 0, -1, -1);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(etchShadow, 0));
        painter->drawRect(frame.adjusted(0, 0, -1, -1));
        painter->setPen(QPen(etchHighlight, 0));
        painter->drawRect(frame.adjusted(1, 1, 0, 0));
    }
    if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
        const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
        painter->fillRect(label, box->palette.window());
        QPalette palette = box->palette;
        if (box->textColor.isValid())
            palette.setColor(QPalette::WindowText, box->textColor);
        const int gap = scaled(captionGap, widget);
        drawItemText(painter, label.adjusted(gap, 0, -gap, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette,
                     box->state & State_Enabled, box->text, QPalette::WindowText);
    }
    painter->restore();
}

} // namespace quelvara::ui
