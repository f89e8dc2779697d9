// The program starts with its game-directory window; everything after that is the player's.
// The game directory is the text of that window's path field and the pack directory the
// directory of the program file, both read afresh each time a file operation needs them.

#include "platform/drives.h"
#include "platform/process.h"
#include "platform/systemfiles.h"
#include "win32/frmintro.h"
#include "win32/frmmain.h"
#include "win32/text.h"

#include <objbase.h>
#include <windows.h>

#include <exception>
#include <memory>
#include <string>

namespace quelvara::win32 {
namespace {

class Run {
public:
    Run() : intro_(platform::systemDrives(), platform::workingDirectory()) {
        intro_.nextRequested = [this] { goToSelection(); };
        intro_.endRequested = end;
        intro_.closeRequested = end;
    }

    // Shows the game-directory window; the selection window does not exist yet.
    void start() { intro_.show(); }

    bool translate(MSG& message) {
        return intro_.translate(message) || (main_ && main_->translate(message));
    }

private:
    // Hide first, then show: the game-directory window goes on existing, with its path field,
    // but is never shown again.
    void goToSelection() {
        intro_.hide();
        if (!main_) {
            main_ = std::make_unique<frmmain>(locations(), files_);
            main_->minimiseRequested = [this] { main_->minimise(); };
            main_->endRequested = end;
            main_->closeRequested = end;
        }
        main_->show();
    }

    addons::Locations locations() const {
        return {[this] { return intro_.gameDirectory(); },
                [] { return platform::programDirectory(); }};
    }

    // Ends the program at once, every window with it.
    static void end() { PostQuitMessage(0); }

    platform::SystemFileServices files_; // one for the whole run
    frmintro intro_;
    std::unique_ptr<frmmain> main_;
};

} // namespace
} // namespace quelvara::win32

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using quelvara::win32::wide;
    // The picture decoder is a COM object.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(com)) {
        MessageBoxW(nullptr,
                    wide("The system's picture decoder cannot be started (CoInitializeEx, error " +
                         std::to_string(static_cast<unsigned long>(com)) + ").")
                        .c_str(),
                    L"Quelvara add-ons", MB_OK | MB_ICONERROR);
        return 1;
    }
    try {
        quelvara::win32::Run run;
        run.start();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (run.translate(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        CoUninitialize();
        return static_cast<int>(message.wParam);
    } catch (const std::exception& failure) {
        MessageBoxW(nullptr, wide(failure.what()).c_str(), L"Quelvara add-ons",
                    MB_OK | MB_ICONERROR);
        CoUninitialize();
        return 1;
    }
}
