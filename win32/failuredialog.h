#pragma once
// The one message after an Install or UnInstall in which files failed, as the Linux program
// shows it: each cause first, what the player can do about it and the files it cost, in text
// the player can select and copy, in a window that can be made larger and that shows the whole
// text where the screen has room.

#include "forms/texts.h"
#include "win32/windowobject.h"

#include <windows.h>

#include <string>

namespace quelvara::win32 {

class FailureDialog : public WindowObject<FailureDialog> {
public:
    // Made and shown over `owner`; `run` waits for the player.
    FailureDialog(HWND owner, const forms::texts::Message& message);
    ~FailureDialog();

    HWND window() const { return window_; }
    HWND text() const { return text_; }
    HWND ok() const { return ok_; }

    // Until the player closes it (OK, Enter, Escape, the window's close): the owner takes no
    // input meanwhile and has the keyboard again afterwards.
    void run();

    // The text as it is shown and as a screen reader reads it: lines end in CR LF.
    static std::wstring shown(const forms::texts::Message& message);

private:
    friend class WindowObject<FailureDialog>;
    static void registerClass();
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void layout();
    TEXTMETRICW measure() const; // of the message font

    HWND owner_;
    HWND icon_ = nullptr;
    HWND text_ = nullptr;
    HWND ok_ = nullptr;
    HFONT font_ = nullptr;
    bool done_ = false;
};

} // namespace quelvara::win32
