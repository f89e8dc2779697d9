#include "ui/frmmain.h"

#include "forms/frmmain.h"
#include "model/selection.h"
#include "ui/controls.h"
#include "ui/failuredialog.h"
#include "ui/picturebox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <optional>
#include <type_traits>
#include <utility>

namespace quelvara::ui {

namespace {

using addons::GroupId;

constexpr std::pair<PictureBox * frmmain::*, std::string_view> pictures[] = {
    {&frmmain::Picture1, "Picture1"}, {&frmmain::Picture2, "Picture2"},
    {&frmmain::Picture3, "Picture3"}, {&frmmain::Picture4, "Picture4"},
    {&frmmain::Picture5, "Picture5"}, {&frmmain::Picture6, "Picture6"},
    {&frmmain::Picture7, "Picture7"},
};

// Keeps the third, partially checked state apart as Greyed, so the model can tell it from a full
// tick.
addons::Tick tickOf(const QCheckBox& box) {
    switch (box.checkState()) {
    case Qt::Checked:
        return addons::Tick::Ticked;
    case Qt::PartiallyChecked:
        return addons::Tick::Greyed;
    case Qt::Unchecked:
        break;
    }
    return addons::Tick::Unticked;
}

} // namespace

frmmain::frmmain(addons::Locations where, addons::FileServices& files, QWidget* parent)
    : PanelWindow(forms::frmmain, parent), where_(std::move(where)), files_(files) {
    const forms::Form& form = forms::frmmain;

    // In the stored order: each container before what it holds, and what lies in front last.
    for (const forms::Control& control : form.controls) {
        switch (control.kind) {
        case forms::Kind::Picture:
            make<PictureBox>(this, form, control.name);
            break;
        case forms::Kind::Frame:
            make<QGroupBox>(this, form, control.name);
            break;
        case forms::Kind::CheckBox:
            make<QCheckBox>(this, form, control.name, control.index);
            break;
        case forms::Kind::PushButton:
            make<QPushButton>(this, form, control.name);
            break;
        case forms::Kind::DriveList:
        case forms::Kind::DirList:
        case forms::Kind::TextField:
        case forms::Kind::Label:
            break; // none on this window
        }
    }
    auto widget = [this](std::string_view name, int index = -1) {
        return widgetOf(this, forms::control(forms::frmmain, name, index));
    };

    for (const auto& [member, name] : pictures)
        this->*member = static_cast<PictureBox*>(widget(name));

    findGroupControls(
        [&widget]<typename T>(std::type_identity<T>, std::string_view name, int index) {
            return static_cast<T>(widget(name, index));
        });
    for (const forms::GroupControls& names : forms::groupControls)
        for (const std::string_view button : {names.installButton, names.uninstallButton})
            connect(static_cast<QPushButton*>(widget(button)), &QPushButton::clicked, this,
                    [this, button] { press(button); });

    orderFocus(this, form);
    describeForScreenReaders();

    connect(Picture3, &PictureBox::clicked, this, &frmmain::minimiseRequested);
    connect(Picture2, &PictureBox::clicked, this, &frmmain::endRequested);
}

// Success says nothing; whatever failed reaches the player in one message, by cause.
void frmmain::press(std::string_view button) {
    const model::TickReader tick = [this](GroupId id, std::size_t index) {
        return tickOf(*boxesOf(id).at(index));
    };
    if (const std::optional<forms::texts::Message> shown =
            model::press(button, tick, where_, files_)) {
        FailureDialog message(*shown, this);
        message.exec();
    }
}

// What a screen reader says of the controls whose captions do not tell: the check boxes' own
// captions do, and stay their names.
void frmmain::describeForScreenReaders() {
    // A button before it is named: a screen reader takes the kind when it first asks.
    Picture2->setImageButton(true);
    Picture3->setImageButton(true);
    describe(this, forms::frmmain);
}

} // namespace quelvara::ui
