#include "ui/frmintro.h"

#include "forms/frmintro.h"
#include "forms/texts.h"
#include "platform/utf8.h"
#include "ui/controls.h"
#include "ui/dirlistbox.h"
#include "ui/drivelistbox.h"
#include "ui/picturebox.h"

#include <QLineEdit>
#include <QMessageBox>

namespace quelvara::ui {

frmintro::frmintro(std::vector<platform::Drive> drives, const std::string& workingDirectory,
                   QWidget* parent)
    : PanelWindow(forms::frmintro, parent), intro_(*this, drives) {
    const forms::Form& form = forms::frmintro;

    Picture1 = make<PictureBox>(this, form, "Picture1");

    Drive1 = make<DriveListBox>(this, form, "Drive1");
    Drive1->setDrives(std::move(drives));

    Dir1 = make<DirListBox>(this, form, "Dir1");
    picnextoff = make<PictureBox>(this, form, "picnextoff");
    picnexton = make<PictureBox>(this, form, "picnexton");
    Picture2 = make<PictureBox>(this, form, "Picture2");
    txtpath = make<QLineEdit>(this, form, "txtpath");
    Label1 = make<PointerLabel>(this, form, "Label1");

    // Focus moves in the stored tab order; the window opens with it on the background picture.
    orderFocus(this, form);
    setFocusProxy(Picture1);
    describeForScreenReaders();

    connect(Drive1, &DriveListBox::driveChanged, this,
            [this] { intro_.drivePicked(static_cast<std::size_t>(Drive1->currentDrive())); });
    connect(Dir1, &DirListBox::pathChanged, this, [this] {
        // Bytes the shown path would lose or split are carried so that the text leads
        // back here.
        intro_.directoryChanged(Dir1->nativePath(), platform::utf8::pathText(Dir1->nativePath()));
    });
    connect(Dir1, &DirListBox::openFailed, this, &frmintro::directoryRefused);
    const auto pointerOver = [this](std::string_view name) {
        return [this, name] { intro_.pointerMoved(name); };
    };
    connect(picnextoff, &PictureBox::pointerMoved, this, pointerOver("picnextoff"));
    connect(Picture1, &PictureBox::pointerMoved, this, pointerOver("Picture1"));
    connect(Dir1, &DirListBox::pointerMoved, this, pointerOver("Dir1"));
    connect(Label1, &PointerLabel::pointerMoved, this, pointerOver("Label1"));
    // Both lists start on the working directory; that start does not reach the path field.
    intro_.start(workingDirectory);
    // The keyboard reaches Next as the pointer does: arriving on the plain image lights it.
    connect(picnextoff, &PictureBox::focusEntered, this, &frmintro::focusLitNext);
    connect(picnexton, &PictureBox::clicked, this, &frmintro::nextRequested);
    connect(Picture2, &PictureBox::clicked, this, &frmintro::endRequested);
}

void frmintro::showDrive(std::size_t drive) {
    Drive1->setCurrentDrive(static_cast<int>(drive));
    Dir1->setDrive(Drive1->drive());
}

bool frmintro::openDirectory(const platform::Drive& drive, const std::string& directory,
                             std::string& why) {
    Dir1->setDrive(drive);
    if (Dir1->setPath(directory))
        return true;
    why = Dir1->lastError().toStdString();
    return false;
}

// The field and the path texts meet through the program's own coder: Qt's would put U+FFFD for
// each byte of a carried byte's form, and "?" for a lone surrogate.
void frmintro::setPathText(const std::string& text) {
    txtpath->setText(QString::fromStdU16String(platform::utf8::toUtf16<char16_t>(text)));
}

std::string frmintro::pathText() const {
    const QString text = txtpath->text();
    const QStringView units(text);
    return platform::utf8::fromUtf16(
        std::u16string_view(units.utf16(), static_cast<std::size_t>(units.size())));
}

void frmintro::driveRefused(const platform::Drive& drive, const std::string& why) {
    warn(text(forms::texts::driveRefused(drive.label, why)));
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
    showNext(model::NextImage::Lit);
    picnexton->setFocus(Qt::TabFocusReason);
}

void frmintro::describeForScreenReaders() {
    // A button before it is named: a screen reader takes the kind when it first asks.
    picnexton->setImageButton(true);
    Picture2->setImageButton(true);
    describe(this, forms::frmintro);
}

void frmintro::showNext(model::NextImage image) {
    picnexton->setVisible(image == model::NextImage::Lit);
    picnextoff->setVisible(image == model::NextImage::Plain);
}

} // namespace quelvara::ui
