#include "ui/controls.h"

#include "forms/texts.h"
#include "ui/dirlistbox.h"
#include "ui/drivelistbox.h"
#include "ui/panelwindow.h"
#include "ui/picturebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <limits>
#include <vector>

namespace quelvara::ui {

namespace {

// A control drawn in its own colours over the background picture. Check boxes fill with the
// button colour and text fields with the base colour, so the control's own roles are set as
// well as the window's.
void paint(QWidget* widget, const QColor& background, const QColor& foreground) {
    QPalette p = widget->palette();
    if (background.isValid())
        for (auto role : {QPalette::Window, widget->backgroundRole()})
            p.setColor(role, background);
    if (foreground.isValid())
        for (auto role : {QPalette::WindowText, widget->foregroundRole()})
            p.setColor(role, foreground);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

// The buttons sit in a recoloured frame but keep the desktop's own button look, whose outline
// the style derives from the window colour.
void standardColours(QPushButton* button) {
    const QPalette standard = QApplication::palette(button);
    QPalette p = button->palette();
    for (auto role : {QPalette::Window, QPalette::WindowText})
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, role, standard.color(group, role));
    button->setPalette(p);
}

QFont font(const forms::Font& stored, double scale) {
    QFont f(text(stored.family));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(stored.points * scale);
    f.setWeight(static_cast<QFont::Weight>(stored.weight));
    return f;
}

Qt::CursorShape shape(forms::Pointer pointer) {
    return pointer == forms::Pointer::Crosshair ? Qt::CrossCursor : Qt::ArrowCursor;
}

} // namespace

QWidget* widgetOf(QWidget* window, const forms::Control& control) {
    const QVariant index = control.index >= 0 ? QVariant(control.index) : QVariant();
    for (QWidget* widget : window->findChildren<QWidget*>(text(control.name)))
        if (widget->property("index") == index)
            return widget;
    return nullptr;
}

void describe(QWidget* window, const forms::Form& form) {
    window->setAccessibleName(text(forms::texts::spoken(form).name));
    for (const forms::Control& control : form.controls) {
        const forms::texts::Spoken words = forms::texts::spoken(form, control);
        QWidget* widget = widgetOf(window, control);
        if (widget == nullptr || words.name.empty())
            continue;
        widget->setAccessibleName(text(words.name));
        widget->setAccessibleDescription(text(words.description));
        if (const forms::Control* label = forms::texts::labelOf(form, control))
            if (auto* shown = qobject_cast<QLabel*>(widgetOf(window, *label)))
                shown->setBuddy(widget);
    }
}

void apply(QWidget* widget, const forms::Form& form, const forms::Control& control) {
    using forms::Kind;
    widget->setObjectName(text(control.name));
    if (control.index >= 0)
        widget->setProperty("index", control.index);
    const QString caption = text(control.caption);
    const QColor background = control.background ? colour(*control.background) : QColor();
    const QColor foreground = control.text ? colour(*control.text) : QColor();

    switch (control.kind) {
    case Kind::Picture:
        break; // its image comes with its place
    case Kind::DriveList:
        if (auto* list = qobject_cast<DriveListBox*>(widget))
            list->setColours(background, foreground);
        break;
    case Kind::DirList:
        if (auto* list = qobject_cast<DirListBox*>(widget))
            list->setColours(background, foreground);
        break;
    case Kind::TextField:
        if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            field->setText(caption);
            field->setFrame(control.border == forms::Border::Sunken3D);
            // No limit of its own: the largest the field can be told.
            field->setMaxLength(std::numeric_limits<int>::max());
        }
        break;
    case Kind::Label:
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(caption);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        break;
    case Kind::Frame:
        if (auto* frame = qobject_cast<QGroupBox*>(widget))
            frame->setTitle(caption);
        break;
    case Kind::CheckBox:
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            box->setText(caption);
        break;
    case Kind::PushButton:
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            button->setText(caption);
            button->setAutoDefault(false);
            button->setDefault(false);
            standardColours(button);
        }
        break;
    }

    const bool list = control.kind == Kind::DriveList || control.kind == Kind::DirList;
    if (!list && (control.background || control.text))
        paint(widget, background, foreground);
    if (control.pointer != forms::Pointer::Default)
        widget->setCursor(shape(control.pointer));
    if (!forms::takesFocus(control))
        widget->setFocusPolicy(Qt::NoFocus);
    place(widget, form, control);
    if (!control.shown)
        widget->hide();
}

void place(QWidget* widget, const forms::Form& form, const forms::Control& control) {
    const forms::Drawing drawing = PanelWindow::drawingOf(widget);
    const double scale = drawing.scale();
    if (control.font)
        widget->setFont(font(*control.font, scale));

    // A container's border lies inside its widget; what it holds is placed past it.
    const forms::Control* container = forms::containerOf(form, control);
    const int edge = container ? drawing.length(forms::borderTwips(container->border)) : 0;
    const QRect place = qrect(drawing.rect(control.place)).translated(edge, edge);
    if (control.kind != forms::Kind::Picture) {
        widget->setGeometry(place);
        if (auto* list = qobject_cast<DirListBox*>(widget))
            list->setScale(scale);
        return;
    }
    widget->move(place.topLeft());
    auto* picture = qobject_cast<PictureBox*>(widget);
    if (picture == nullptr)
        return;
    const bool sunken = control.border == forms::Border::Sunken3D;
    const int own = drawing.length(forms::borderTwips(control.border));
    QPixmap image(QStringLiteral(":/") + text(control.image));
    if (scale != 1) {
        // Drawn afresh at the screen's own pixels, as the toolkit would draw it at that scale.
        const double pixels = drawing.pixelsPerUnit();
        const QSize shown = place.size() - QSize(2 * own, 2 * own);
        image = image.scaled(QSizeF(shown * pixels).toSize(), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
        image.setDevicePixelRatio(pixels);
    }
    picture->setImage(image, sunken ? PictureBox::Border::Sunken : PictureBox::Border::None, own);
}

void orderFocus(QWidget* window, const forms::Form& form) {
    std::vector<const forms::Control*> order;
    for (const forms::Control& control : form.controls)
        if (forms::takesFocus(control))
            order.push_back(&control);
    std::sort(order.begin(), order.end(),
              [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(widgetOf(window, *order[i - 1]), widgetOf(window, *order[i]));
}

} // namespace quelvara::ui
