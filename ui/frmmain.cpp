#include "ui/frmmain.h"

#include "ui/controls.h"
#include "ui/picturebox.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <span>
#include <utility>

namespace quelvara::ui {

namespace {

using addons::GroupId;

// The stored layout, in twips, each place relative to its container.
constexpr QSize clientSize{px(8505), px(8490)}; // one row less than the background picture
constexpr int frameLeft = 975;
constexpr int frameWidth = 6645;
constexpr int buttonLeft = 4875;
constexpr int buttonWidth = 1380;
constexpr int buttonHeight = 375;

// One check box of an array, by option index: where it lies in its frame, and its tab index.
struct BoxPlace {
    int left, top, width, tabIndex;
};

// One add-on group on the window: the members that hold its controls, and where they lie.
struct GroupLayout {
    GroupId id;
    QGroupBox* frmmain::*frame;
    std::vector<QCheckBox*> frmmain::*boxes;
    QPushButton* frmmain::*install;
    QPushButton* frmmain::*uninstall;
    int frameTop, frameHeight;
    int boxHeight;
    std::span<const BoxPlace> places;
    int installTop, installTab;
    int uninstallTop, uninstallTab;
};

// Within a frame the indices run down each column, then on to the next column.
constexpr BoxPlace bannerBoxes[] = {
    {390, 360, 1770, 15},
    {390, 600, 1965, 16},
    {2730, 360, 1770, 17},
    {2730, 600, 1770, 18},
};
constexpr BoxPlace soundBoxes[] = {
    {390, 300, 990, 37},  {390, 600, 990, 38},  {390, 900, 1185, 39},  {390, 1200, 1185, 40},
    {1950, 300, 990, 41}, {1950, 600, 990, 42}, {1950, 900, 990, 43},  {1950, 1200, 990, 44},
    {3510, 300, 990, 45}, {3510, 600, 990, 46}, {3510, 900, 1185, 47}, {3510, 1200, 795, 48},
};
constexpr BoxPlace graphicsBoxes[] = {
    {390, 450, 1575, 26},  {390, 750, 1575, 27},  {390, 1050, 1575, 28},
    {2730, 450, 1575, 31}, {2730, 750, 1575, 32}, {2730, 1050, 1575, 33},
};
constexpr BoxPlace squadAddonBoxes[] = {
    {390, 360, 1770, 5},   {390, 600, 1770, 7},   {390, 840, 1770, 8},   {390, 1050, 2160, 9},
    {2730, 360, 1770, 10}, {2730, 600, 1770, 11}, {2730, 840, 1770, 12}, {2730, 1050, 1965, 13},
};

// In screen order, top to bottom. The frames hold tab indices 14, 34, 25 and 3 but take no focus.
constexpr GroupLayout groups[] = {
    {GroupId::SquadBanners, &frmmain::Frame2, &frmmain::Check2, &frmmain::cmdinstallbanner,
     &frmmain::cmduninstallbanner, 1650, 1095, 255, bannerBoxes, 240, 19, 600, 20},
    {GroupId::ThemedSounds, &frmmain::Frame4, &frmmain::Check4, &frmmain::Command5,
     &frmmain::Command4, 2850, 1515, 195, soundBoxes, 450, 36, 900, 35},
    {GroupId::ThemedGraphics, &frmmain::Frame3, &frmmain::Check3, &frmmain::Command2,
     &frmmain::Command3, 4500, 1365, 195, graphicsBoxes, 300, 29, 750, 30},
    {GroupId::SquadAddons, &frmmain::Frame1, &frmmain::Check1, &frmmain::cmdinstall,
     &frmmain::Command1, 6000, 1455, 255, squadAddonBoxes, 360, 6, 840, 4},
};

constexpr bool oneBoxPerOption() {
    for (const GroupLayout& layout : groups)
        if (layout.places.size() != addons::group(layout.id).options.size())
            return false;
    return true;
}
static_assert(oneBoxPerOption(), "every add-on option has its check box");

// The picture areas, each the size of its image.
enum class Container { Window, Background, Banners };

struct PicturePlace {
    PictureBox* frmmain::*member;
    const char* name;
    const char* image;
    Container container;
    int left, top;
    int tabIndex;
    bool clickable;
};

constexpr PicturePlace pictures[] = {
    {&frmmain::Picture1, "Picture1", ":/main-background.jpg", Container::Window, 0, 0, 0, false},
    {&frmmain::Picture3, "Picture3", ":/minimise.jpg", Container::Background, 7215, 120, 2, true},
    {&frmmain::Picture2, "Picture2", ":/close.jpg", Container::Background, 7605, 120, 1, true},
    {&frmmain::Picture4, "Picture4", ":/banner-official.bmp", Container::Banners, 1950, 415, 21,
     false},
    {&frmmain::Picture5, "Picture5", ":/banner-cadet.bmp", Container::Banners, 1950, 650, 22,
     false},
    {&frmmain::Picture6, "Picture6", ":/banner-turret-lower.bmp", Container::Banners, 4290, 450, 23,
     false},
    {&frmmain::Picture7, "Picture7", ":/banner-turret-top.bmp", Container::Banners, 4290, 600, 24,
     false},
};

const QColor black{0x00, 0x00, 0x00};
const QColor frameText{0xE0, 0xE0, 0xE0};
const QColor boxText{0xFF, 0xFF, 0xFF};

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
    : PanelWindow(clientSize, parent), where_(std::move(where)), files_(files) {
    setObjectName(QStringLiteral("frmmain"));
    setWindowIcon(QIcon(QStringLiteral(":/quelvara.png")));

    std::vector<std::pair<int, QWidget*>> tabOrder;

    auto makePicture = [&](const PicturePlace& place, QWidget* container) {
        PictureBox* picture = named(new PictureBox(container), place.name);
        picture->setImage(QPixmap(QString::fromLatin1(place.image)));
        picture->move(px(place.left), px(place.top));
        if (place.clickable)
            picture->setCursor(Qt::CrossCursor);
        this->*place.member = picture;
        tabOrder.emplace_back(place.tabIndex, picture);
        return picture;
    };

    // The background first: it holds everything else.
    for (const PicturePlace& place : pictures)
        if (place.container != Container::Banners)
            makePicture(place, place.container == Container::Window ? static_cast<QWidget*>(this)
                                                                    : Picture1);

    for (const GroupLayout& layout : groups) {
        const addons::AddonGroup& group = addons::group(layout.id);

        auto* frame = named(new QGroupBox(text(group.frameCaption), Picture1), group.frame);
        frame->setGeometry(
            TwipRect{frameLeft, layout.frameTop, frameWidth, layout.frameHeight}.pixels());
        frame->setFocusPolicy(Qt::NoFocus);
        colour(frame, black, frameText);
        this->*layout.frame = frame;

        std::vector<QCheckBox*>& boxes = this->*layout.boxes;
        for (std::size_t index = 0; index < layout.places.size(); ++index) {
            const BoxPlace& place = layout.places[index];
            auto* box =
                named(new QCheckBox(text(group.options[index].caption), frame), group.checkArray);
            box->setProperty("index", static_cast<int>(index));
            box->setGeometry(
                TwipRect{place.left, place.top, place.width, layout.boxHeight}.pixels());
            colour(box, black, boxText);
            boxes.push_back(box);
            tabOrder.emplace_back(place.tabIndex, box);
        }

        auto makeButton = [&](std::string_view name, std::string_view caption, int top,
                              int tabIndex) {
            auto* button = named(new QPushButton(text(caption), frame), name);
            button->setGeometry(TwipRect{buttonLeft, top, buttonWidth, buttonHeight}.pixels());
            button->setCursor(Qt::CrossCursor);
            button->setAutoDefault(false);
            button->setDefault(false);
            standardColours(button);
            tabOrder.emplace_back(tabIndex, button);
            return button;
        };
        QPushButton* install = makeButton(group.installButton, addons::installCaption,
                                          layout.installTop, layout.installTab);
        QPushButton* uninstall = makeButton(group.uninstallButton, addons::uninstallCaption,
                                            layout.uninstallTop, layout.uninstallTab);
        this->*layout.install = install;
        this->*layout.uninstall = uninstall;

        connect(install, &QPushButton::clicked, this,
                [this, &group, &boxes] { run(Operation::Install, group, boxes); });
        connect(uninstall, &QPushButton::clicked, this,
                [this, &group, &boxes] { run(Operation::Uninstall, group, boxes); });
    }

    // Each preview lies over the right end of its check box, in front of it, so that a click on
    // the preview is the preview's and leaves the tick alone.
    for (const PicturePlace& place : pictures) {
        if (place.container != Container::Banners)
            continue;
        PictureBox* picture = makePicture(place, Frame2);
        colour(picture, black, boxText);
        picture->raise();
    }

    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);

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
