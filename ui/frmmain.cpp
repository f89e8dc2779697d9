#include "ui/frmmain.h"

#include "forms/frmmain.h"
#include "ui/controls.h"
#include "ui/picturebox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace quelvara::ui {

namespace {

using addons::GroupId;

// The members that hold each group's controls.
struct GroupMembers {
    GroupId id;
    QGroupBox* frmmain::*frame;
    std::vector<QCheckBox*> frmmain::*boxes;
    QPushButton* frmmain::*install;
    QPushButton* frmmain::*uninstall;
};

constexpr GroupMembers groups[] = {
    {GroupId::SquadAddons, &frmmain::Frame1, &frmmain::Check1, &frmmain::cmdinstall,
     &frmmain::Command1},
    {GroupId::SquadBanners, &frmmain::Frame2, &frmmain::Check2, &frmmain::cmdinstallbanner,
     &frmmain::cmduninstallbanner},
    {GroupId::ThemedGraphics, &frmmain::Frame3, &frmmain::Check3, &frmmain::Command2,
     &frmmain::Command3},
    {GroupId::ThemedSounds, &frmmain::Frame4, &frmmain::Check4, &frmmain::Command5,
     &frmmain::Command4},
};

constexpr std::pair<PictureBox * frmmain::*, std::string_view> pictures[] = {
    {&frmmain::Picture1, "Picture1"}, {&frmmain::Picture2, "Picture2"},
    {&frmmain::Picture3, "Picture3"}, {&frmmain::Picture4, "Picture4"},
    {&frmmain::Picture5, "Picture5"}, {&frmmain::Picture6, "Picture6"},
    {&frmmain::Picture7, "Picture7"},
};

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

// The failure list in the message: this many average characters wide, and as many lines high
// as there are failures up to this many; the rest scrolls.
constexpr int listColumns = 90;
constexpr qsizetype listRows = 10;

} // namespace

frmmain::frmmain(addons::Locations where, addons::FileServices& files, QWidget* parent)
    : PanelWindow(forms::frmmain.window, parent), where_(std::move(where)), files_(files) {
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
    auto widget = [this, &form](std::string_view name, int index = -1) {
        return widgetOf(this, forms::control(form, name, index));
    };

    for (const auto& [member, name] : pictures)
        this->*member = static_cast<PictureBox*>(widget(name));

    for (const GroupMembers& members : groups) {
        const addons::AddonGroup& group = addons::group(members.id);
        this->*members.frame = static_cast<QGroupBox*>(widget(group.frame));
        std::vector<QCheckBox*>& boxes = this->*members.boxes;
        for (std::size_t index = 0; index < group.options.size(); ++index)
            boxes.push_back(static_cast<QCheckBox*>(widget(group.checkArray, int(index))));
        auto* install = static_cast<QPushButton*>(widget(group.installButton));
        auto* uninstall = static_cast<QPushButton*>(widget(group.uninstallButton));
        this->*members.install = install;
        this->*members.uninstall = uninstall;

        connect(install, &QPushButton::clicked, this,
                [this, &group, &boxes] { run(Operation::Install, group, boxes); });
        connect(uninstall, &QPushButton::clicked, this,
                [this, &group, &boxes] { run(Operation::Uninstall, group, boxes); });
    }

    orderFocus(this, form);

    connect(Picture3, &PictureBox::clicked, this, &frmmain::minimiseRequested);
    connect(Picture2, &PictureBox::clicked, this, &frmmain::endRequested);
}

void frmmain::run(Operation operation, const addons::AddonGroup& group,
                  const std::vector<QCheckBox*>& boxes) {
    // Read when the operation asks, option by option, never copied beforehand.
    const addons::Selection ticks = [&boxes](std::size_t index) {
        return tickOf(*boxes.at(index));
    };
    const addons::Failures failures = operation == Operation::Install
                                          ? addons::install(group, ticks, where_, files_)
                                          : addons::uninstall(group, ticks, where_, files_);
    report(operation, failures);
}

// Success says nothing; whatever failed reaches the player in one message, one line a file.
void frmmain::report(Operation operation, const addons::Failures& failures) {
    if (failures.empty())
        return;

    QStringList lines;
    for (const addons::Failure& failure : failures)
        lines << QString::fromStdString(addons::describe(failure));

    const QString summary = operation == Operation::Install
                                ? QStringLiteral("%1 of the files could not be installed:")
                                : QStringLiteral("%1 of the files could not be uninstalled:");
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quelvara add-ons"),
                    summary.arg(lines.size()), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);

    // Path texts are long and a whole group can fail (its pack folder missing): the lines go
    // unwrapped into a list that scrolls, where the player can also select and copy them.
    auto* list = new QPlainTextEdit(lines.join(QLatin1Char('\n')), &box);
    list->setObjectName(QStringLiteral("failures"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setFocusPolicy(Qt::ClickFocus); // the keyboard stays on OK
    // On a small screen, or a large scale factor, the list shrinks to leave the box on it.
    const QFontMetrics metrics(list->font());
    const QSize room = screen()->availableGeometry().size();
    const int margins =
        2 * list->frameWidth() + 2 * static_cast<int>(list->document()->documentMargin());
    const int rows = static_cast<int>(
        std::min({lines.size(), listRows,
                  qsizetype{std::max(1, room.height() / 3 / metrics.lineSpacing())}}));
    list->setMinimumWidth(
        std::min(metrics.averageCharWidth() * listColumns + margins, room.width() / 2));
    list->setFixedHeight(metrics.lineSpacing() * rows + margins + metrics.descent() +
                         list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
    // The list takes the place of the box's informative text, beside the icon, under the
    // summary.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addWidget(list, 1, grid->columnCount() - 1);
    } else {
        delete list;
        box.setDetailedText(lines.join(QLatin1Char('\n')));
    }
    box.exec();
}

} // namespace quelvara::ui
