#include "ui/frmintro.h"

#include "ui/controls.h"
#include "ui/dirlistbox.h"
#include "ui/drivelistbox.h"
#include "ui/picturebox.h"
#include "ui/twips.h"

#include <QLineEdit>
#include <QMessageBox>

namespace quelvara::ui {

namespace {

// The stored layout, in twips. Controls inside the background picture are placed from the
// corner of its inner area, inside its 2 px sunken border.
constexpr QPoint windowPosition{px(3795), px(3780)};
constexpr QSize windowSize{px(6390), px(4260)};
constexpr int backgroundBorder = 2;
constexpr TwipRect drive1Rect{840, 1440, 2415, 315};
constexpr TwipRect dir1Rect{840, 1800, 5055, 1665};
constexpr QPoint picnextoffAt{px(3480), px(360)};
constexpr QPoint picnextonAt{px(3510), px(360)}; // 2 px right of the plain image
constexpr QPoint picture2At{px(6045), px(0)};
constexpr TwipRect txtpathRect{1080, 3480, 4575, 285};
constexpr TwipRect label1Rect{780, 720, 2610, 495};

constexpr auto initialPath = "Your Subspace Path . .";
constexpr auto prompt = "Where is the directory of Subspace on your cumputer?";

QRect inside(const TwipRect& r) {
    return r.pixels().translated(backgroundBorder, backgroundBorder);
}

QPoint inside(QPoint p) {
    return p + QPoint(backgroundBorder, backgroundBorder);
}

} // namespace

frmintro::frmintro(std::vector<platform::Drive> drives, const std::string& workingDirectory,
                   QWidget* parent)
    : PanelWindow(windowSize, parent) {
    setObjectName(QStringLiteral("frmintro"));
    move(windowPosition);

    Picture1 = named(new PictureBox(this), "Picture1");
    Picture1->setImage(QPixmap(QStringLiteral(":/intro-background.jpg")),
                       PictureBox::Border::Sunken);
    Picture1->move(0, 0);

    Drive1 = named(new DriveListBox(Picture1), "Drive1");
    Drive1->setGeometry(inside(drive1Rect));
    Drive1->setDrives(std::move(drives));

    Dir1 = named(new DirListBox(Picture1), "Dir1");
    Dir1->setGeometry(inside(dir1Rect));

    // Both lists start on the working directory; that start does not reach the path field.
    if (auto start = platform::driveOf(Drive1->drives(), workingDirectory)) {
        Drive1->setCurrentDrive(static_cast<int>(*start));
        Dir1->setDrive(Drive1->drive());
    }
    if (Dir1->setPath(workingDirectory))
        Drive1->rememberDirectory(Drive1->currentDrive(), Dir1->nativePath());

    picnextoff = named(new PictureBox(Picture1), "picnextoff");
    picnextoff->setImage(QPixmap(QStringLiteral(":/next-off.jpg")));
    picnextoff->move(inside(picnextoffAt));
    picnextoff->setCursor(Qt::ArrowCursor);

    picnexton = named(new PictureBox(Picture1), "picnexton");
    picnexton->setImage(QPixmap(QStringLiteral(":/next-on.jpg")));
    picnexton->move(inside(picnextonAt));
    picnexton->setCursor(Qt::CrossCursor);
    picnexton->hide();

    Picture2 = named(new PictureBox(Picture1), "Picture2");
    Picture2->setImage(QPixmap(QStringLiteral(":/close.jpg")));
    Picture2->move(inside(picture2At));
    Picture2->setCursor(Qt::CrossCursor);

    txtpath = named(new QLineEdit(QString::fromLatin1(initialPath), Picture1), "txtpath");
    txtpath->setGeometry(inside(txtpathRect));
    colour(txtpath, QColor(0x40, 0x00, 0x00), QColor(0xE0, 0xE0, 0xE0));
    txtpath->setMaxLength(32767 * 32767); // no limit of its own
    txtpath->setFrame(true);

    Label1 = named(new PointerLabel(QString::fromLatin1(prompt), Picture1), "Label1");
    Label1->setGeometry(inside(label1Rect));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    colour(Label1, QColor(0x00, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF));
    QFont labelFont(QStringLiteral("MS Sans Serif"));
    labelFont.setStyleHint(QFont::SansSerif);
    labelFont.setPointSizeF(9.75);
    labelFont.setWeight(QFont::Normal);
    Label1->setFont(labelFont);
    Label1->setFocusPolicy(Qt::NoFocus);

    // Focus moves in the stored tab order; the window opens with it on the background picture.
    QWidget* order[] = {Picture1, Drive1, Dir1, picnextoff, picnexton, Picture2, txtpath};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    setFocusProxy(Picture1);

    connect(Drive1, &DriveListBox::driveChanged, this, &frmintro::driveChanged);
    connect(Dir1, &DirListBox::pathChanged, this, &frmintro::directoryChanged);
    connect(Dir1, &DirListBox::openFailed, this, &frmintro::directoryRefused);
    connect(picnextoff, &PictureBox::pointerMoved, this, &frmintro::showLitNext);
    connect(Picture1, &PictureBox::pointerMoved, this, &frmintro::showPlainNext);
    connect(Dir1, &DirListBox::pointerMoved, this, &frmintro::showPlainNext);
    connect(Label1, &PointerLabel::pointerMoved, this, &frmintro::showPlainNext);
    connect(picnexton, &PictureBox::clicked, this, &frmintro::nextRequested);
    connect(Picture2, &PictureBox::clicked, this, &frmintro::endRequested);
}

// The directory list follows the drive; its change event brings the path field along. A drive
// that cannot be opened leaves both lists where they were, so the path field only ever holds
// a directory the list really opened.
void frmintro::driveChanged() {
    const int previous = Drive1->previousDrive();
    const int chosen = Drive1->currentDrive();
    Dir1->setDrive(Drive1->drive());
    if (Dir1->setPath(Drive1->currentDirectory(chosen)))
        return;
    Drive1->setCurrentDrive(previous);
    Dir1->setDrive(Drive1->drive());
    QMessageBox::warning(this, QStringLiteral("Quelvara add-ons"),
                         QStringLiteral("The drive %1 cannot be opened.")
                             .arg(QString::fromStdString(Drive1->driveAt(chosen).label)));
}

// The list stays where it was; the player learns why the entry did not open.
void frmintro::directoryRefused(const QString& reason) {
    QMessageBox::warning(this, QStringLiteral("Quelvara add-ons"),
                         QStringLiteral("The directory cannot be opened: %1").arg(reason));
}

void frmintro::directoryChanged() {
    txtpath->setText(Dir1->path());
    Drive1->rememberDirectory(Drive1->currentDrive(), Dir1->nativePath());
}

void frmintro::showLitNext() {
    picnexton->show();
    picnextoff->hide();
}

void frmintro::showPlainNext() {
    picnexton->hide();
    picnextoff->show();
}

} // namespace quelvara::ui
