// The program starts with its game-directory window; everything after that is the player's.
// The game directory is the text of that window's path field and the pack directory the
// directory of the program file, both read afresh each time a file operation needs them.

#include "model/shell.h"
#include "platform/systemfiles.h"
#include "win32/frontend.h"
#include "win32/systemlibrary.h"
#include "win32/text.h"

#include <windows.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything else can load a library: none from the program's own folder.
    quelvara::win32::loadLibrariesFromSystemOnly();
    using quelvara::win32::wide;
    try {
        quelvara::platform::SystemFileServices files; // one for the whole run
        quelvara::win32::FrontEnd windows;
        quelvara::model::Shell shell(
            quelvara::model::systemEnvironment(files, [] { PostQuitMessage(0); }), windows);
        shell.start();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (windows.translate(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return static_cast<int>(message.wParam);
    } catch (const std::exception& failure) {
        MessageBoxW(nullptr, wide(failure.what()).c_str(), L"Quelvara add-ons",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
}
