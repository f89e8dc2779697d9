#include "win32/frmintro.h"

#include "forms/frmintro.h"
#include "forms/texts.h"
#include "win32/hook.h"
#include "win32/text.h"

#include <utility>

namespace quelvara::win32 {

frmintro::frmintro(std::vector<platform::Drive> drives, const std::string& workingDirectory)
    : Panel(forms::frmintro), Picture1(picture("Picture1")), Drive1(control("Drive1")),
      Dir1(dirList("Dir1")), picnextoff(picture("picnextoff")), picnexton(picture("picnexton")),
      Picture2(picture("Picture2")), txtpath(control("txtpath")), Label1(control("Label1")),
      intro_(*this, std::move(drives)) {
    for (const platform::Drive& drive : intro_.drives())
        SendMessageW(Drive1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(drive.label).c_str()));

    onNotify(Drive1, [this](int code) {
        // While the list is open the highlight only moves; the choice is made when it closes.
        if (code == CBN_SELENDOK ||
            (code == CBN_SELCHANGE && !SendMessageW(Drive1, CB_GETDROPPEDSTATE, 0, 0))) {
            const LRESULT chosen = SendMessageW(Drive1, CB_GETCURSEL, 0, 0);
            if (chosen >= 0)
                intro_.drivePicked(static_cast<std::size_t>(chosen));
        }
    });
    Dir1->pathChanged = [this] { intro_.directoryChanged(Dir1->path(), Dir1->path()); };
    Dir1->openFailed = [this](const std::string& reason) {
        refused(forms::texts::directoryRefused(reason));
    };
    picnextoff->pointerMoved = [this] { intro_.pointerMoved("picnextoff"); };
    // The keyboard reaches Next as the pointer does: arriving on the plain image lights it.
    picnextoff->focusEntered = [this] { intro_.pointerMoved("picnextoff"); };
    Picture1->pointerMoved = [this] { intro_.pointerMoved("Picture1"); };
    Dir1->pointerMoved = [this] { intro_.pointerMoved("Dir1"); };
    hook(Label1, [this](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_MOUSEMOVE && pointerMoves().reallyMoved())
            intro_.pointerMoved("Label1");
        return std::nullopt;
    });
    picnexton->clicked = [this] { nextRequested(); };
    Picture2->clicked = [this] { endRequested(); };

    // Both lists start on the working directory; that start does not reach the path field.
    intro_.start(workingDirectory);
}

std::string frmintro::gameDirectory() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(txtpath)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(txtpath, text.data(), static_cast<int>(text.size()))));
    return utf8(text);
}

void frmintro::showDrive(std::size_t drive) {
    SendMessageW(Drive1, CB_SETCURSEL, static_cast<WPARAM>(drive), 0);
}

bool frmintro::openDirectory(const platform::Drive&, const std::string& directory,
                             std::string& why) {
    if (Dir1->setPath(directory))
        return true;
    why = Dir1->lastError();
    return false;
}

void frmintro::setPathText(const std::string& text) {
    SetWindowTextW(txtpath, wide(text).c_str());
}

void frmintro::driveRefused(const platform::Drive& drive, const std::string& why) {
    refused(forms::texts::driveRefused(drive.label, why));
}

void frmintro::refused(const std::string& message) const {
    const std::wstring title = wide(forms::texts::messageTitle(forms::texts::gameDirectory));
    MessageBoxW(window(), wide(message).c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
}

void frmintro::showNext(model::NextImage image) {
    if (image == model::NextImage::Lit) {
        const bool focused = GetFocus() == picnextoff->window();
        ShowWindow(picnexton->window(), SW_SHOWNA);
        ShowWindow(picnextoff->window(), SW_HIDE);
        // The focus stays on Next, now the lit image, rather than going back to the start.
        if (focused)
            SetFocus(picnexton->window());
    } else {
        const bool focused = GetFocus() == picnexton->window();
        ShowWindow(picnexton->window(), SW_HIDE);
        ShowWindow(picnextoff->window(), SW_SHOWNA);
        // The focus stays on Next, the plain image, without lighting it again.
        if (focused) {
            auto lights = std::exchange(picnextoff->focusEntered, nullptr);
            SetFocus(picnextoff->window());
            picnextoff->focusEntered = std::move(lights);
        }
    }
    updatePointer();
}

} // namespace quelvara::win32
