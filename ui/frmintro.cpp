#include "ui/frmintro.h"

#include "forms/frmintro.h"
#include "platform/directories.h"
#include "forms/texts.h"
#include "ui/controls.h"
#include "ui/dirlistbox.h"
#include "ui/drivelistbox.h"
#include "ui/picturebox.h"

#include <QLineEdit>
#include <QMessageBox>

namespace quelvara::ui {

frmintro::frmintro(std::vector<platform::Drive> drives, const std::string& workingDirectory,
                   QWidget* parent)
    : PanelWindow(forms::frmintro.window, parent) {
    const forms::Form& form = forms::frmintro;

    Picture1 = make<PictureBox>(this, form, "Picture1");

    Drive1 = make<DriveListBox>(this, form, "Drive1");
    Drive1->setDrives(std::move(drives));

    Dir1 = make<DirListBox>(this, form, "Dir1");

    // Both lists start on the working directory; that start does not reach the path field.
    if (auto start = platform::driveOf(Drive1->drives(), workingDirectory)) {
        Drive1->setCurrentDrive(static_cast<int>(*start));
        Dir1->setDrive(Drive1->drive());
    }
    if (Dir1->setPath(workingDirectory))
        Drive1->rememberDirectory(Drive1->currentDrive(), Dir1->nativePath());

    picnextoff = make<PictureBox>(this, form, "picnextoff");
    picnexton = make<PictureBox>(this, form, "picnexton");
    Picture2 = make<PictureBox>(this, form, "Picture2");
    txtpath = make<QLineEdit>(this, form, "txtpath");
    Label1 = make<PointerLabel>(this, form, "Label1");

    // Focus moves in the stored tab order; the window opens with it on the background picture.
    orderFocus(this, form);
    setFocusProxy(Picture1);
    describeForScreenReaders();

    connect(Drive1, &DriveListBox::driveChanged, this, &frmintro::driveChanged);
    connect(Dir1, &DirListBox::pathChanged, this, &frmintro::directoryChanged);
    connect(Dir1, &DirListBox::openFailed, this, &frmintro::directoryRefused);
    connect(picnextoff, &PictureBox::pointerMoved, this, &frmintro::showLitNext);
    connect(Picture1, &PictureBox::pointerMoved, this, &frmintro::showPlainNext);
    connect(Dir1, &DirListBox::pointerMoved, this, &frmintro::showPlainNext);
    connect(Label1, &PointerLabel::pointerMoved, this, &frmintro::showPlainNext);
    // The keyboard reaches Next as the pointer does: arriving on the plain image lights it.
    connect(picnextoff, &PictureBox::focusEntered, this, &frmintro::focusLitNext);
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
    const QString reason = Dir1->lastError();
    warn(text(forms::texts::driveRefused(Drive1->driveAt(chosen).label, reason.toStdString())));
}

// The list stays where it was; the player learns why the entry did not open.
void frmintro::directoryRefused(const QString& reason) {
    warn(text(forms::texts::directoryRefused(reason.toStdString())));
}

// The message is titled for this window (the window system adds the program's name), and the
// keyboard comes back here when it closes: not every window manager gives it back to a window
// without a taskbar entry.
void frmintro::warn(const QString& message) {
    QMessageBox::warning(this, text(forms::texts::gameDirectory), message);
    activateWindow();
}

void frmintro::focusLitNext() {
    showLitNext();
    picnexton->setFocus(Qt::TabFocusReason);
}

void frmintro::describeForScreenReaders() {
    // A button before it is named: a screen reader takes the kind when it first asks.
    picnexton->setImageButton(true);
    Picture2->setImageButton(true);
    describe(this, forms::frmintro);
}

void frmintro::directoryChanged() {
    // Bytes the shown path would lose or split are carried so that the text leads back here.
    txtpath->setText(QString::fromStdString(platform::pathTextFor(Dir1->nativePath())));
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
