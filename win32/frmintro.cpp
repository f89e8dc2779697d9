#include "win32/frmintro.h"

#include "forms/frmintro.h"
#include "forms/texts.h"
#include "win32/controls.h"
#include "win32/text.h"

#include <utility>

namespace quelvara::win32 {

frmintro::frmintro(std::vector<platform::Drive> drives, const std::string& workingDirectory)
    : Panel(forms::frmintro), Picture1(picture("Picture1")), Drive1(control("Drive1")),
      Dir1(dirList("Dir1")), picnextoff(picture("picnextoff")), picnexton(picture("picnexton")),
      Picture2(picture("Picture2")), txtpath(control("txtpath")), Label1(control("Label1")),
      drives_(std::move(drives)) {
    for (const platform::Drive& drive : drives_) {
        directories_.push_back(drive.root);
        SendMessageW(Drive1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(drive.label).c_str()));
    }

    // Both lists start on the working directory; that start does not reach the path field.
    if (auto start = platform::driveOf(drives_, workingDirectory))
        currentDrive_ = static_cast<int>(*start);
    else if (!drives_.empty())
        currentDrive_ = 0;
    SendMessageW(Drive1, CB_SETCURSEL, static_cast<WPARAM>(currentDrive_), 0);
    if (Dir1->setPath(workingDirectory) && currentDrive_ >= 0)
        directories_[static_cast<std::size_t>(currentDrive_)] = Dir1->path();

    onNotify(Drive1, [this](int code) {
        // While the list is open the highlight only moves; the choice is made when it closes.
        if (code == CBN_SELENDOK ||
            (code == CBN_SELCHANGE && !SendMessageW(Drive1, CB_GETDROPPEDSTATE, 0, 0)))
            drivePicked();
    });
    Dir1->pathChanged = [this] { directoryChanged(); };
    Dir1->openFailed = [this](const std::string& reason) {
        refused(forms::texts::directoryRefused(reason));
    };
    picnextoff->pointerMoved = [this] { showLitNext(); };
    // The keyboard reaches Next as the pointer does: arriving on the plain image lights it.
    picnextoff->focusEntered = [this] { showLitNext(); };
    Picture1->pointerMoved = [this] { showPlainNext(); };
    Dir1->pointerMoved = [this] { showPlainNext(); };
    hook(Label1, [this](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_MOUSEMOVE && pointerReallyMoved())
            showPlainNext();
        return std::nullopt;
    });
    picnexton->clicked = [this] { nextRequested(); };
    Picture2->clicked = [this] { endRequested(); };
}

std::string frmintro::gameDirectory() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(txtpath)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(txtpath, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

void frmintro::drivePicked() {
    const int chosen = static_cast<int>(SendMessageW(Drive1, CB_GETCURSEL, 0, 0));
    if (chosen == currentDrive_ || chosen < 0 || chosen >= static_cast<int>(drives_.size()))
        return;
    const int previous = currentDrive_;
    currentDrive_ = chosen;
    driveChanged(previous);
}

// The directory list follows the drive; its change brings the path field along. A drive that
// cannot be opened leaves both lists where they were, so the path field only ever holds a
// directory the list really opened.
void frmintro::driveChanged(int previous) {
    const auto chosen = static_cast<std::size_t>(currentDrive_);
    if (Dir1->setPath(directories_[chosen]))
        return;
    currentDrive_ = previous;
    SendMessageW(Drive1, CB_SETCURSEL, static_cast<WPARAM>(previous), 0);
    refused(forms::texts::driveRefused(drives_[chosen].label, Dir1->lastError()));
}

void frmintro::directoryChanged() {
    SetWindowTextW(txtpath, wide(Dir1->path()).c_str());
    if (currentDrive_ >= 0)
        directories_[static_cast<std::size_t>(currentDrive_)] = Dir1->path();
}

void frmintro::refused(const std::string& message) const {
    const std::wstring title = wide(forms::texts::messageTitle(forms::texts::gameDirectory));
    MessageBoxW(window(), wide(message).c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
}

void frmintro::showLitNext() {
    const bool focused = GetFocus() == picnextoff->window();
    ShowWindow(picnexton->window(), SW_SHOWNA);
    ShowWindow(picnextoff->window(), SW_HIDE);
    // The focus stays on Next, now the lit image, rather than going back to the start.
    if (focused)
        SetFocus(picnexton->window());
    updatePointer();
}

void frmintro::showPlainNext() {
    const bool focused = GetFocus() == picnexton->window();
    ShowWindow(picnexton->window(), SW_HIDE);
    ShowWindow(picnextoff->window(), SW_SHOWNA);
    // The focus stays on Next, the plain image, without lighting it again.
    if (focused) {
        auto lights = std::exchange(picnextoff->focusEntered, nullptr);
        SetFocus(picnextoff->window());
        picnextoff->focusEntered = std::move(lights);
    }
    updatePointer();
}

} // namespace quelvara::win32
