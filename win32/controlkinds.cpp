#include "win32/controlkinds.h"

#include "win32/controls.h"
#include "win32/text.h"

namespace quelvara::win32 {

namespace {

using forms::Kind;

const wchar_t* systemClass(Kind kind) {
    switch (kind) {
    case Kind::DriveList:
        return L"COMBOBOX";
    case Kind::DirList:
        return L"LISTBOX";
    case Kind::TextField:
        return L"EDIT";
    case Kind::Label:
        return L"STATIC";
    case Kind::Frame:
    case Kind::CheckBox:
    case Kind::PushButton:
        return L"BUTTON";
    case Kind::Picture:
        break;
    }
    return nullptr;
}

DWORD styleOf(const forms::Control& c) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (c.shown)
        style |= WS_VISIBLE;
    if (forms::takesFocus(c))
        style |= WS_TABSTOP;
    switch (c.kind) {
    case Kind::DriveList:
        return style | CBS_DROPDOWNLIST | WS_VSCROLL;
    case Kind::DirList:
        return style | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
               WS_VSCROLL;
    case Kind::TextField:
        return style | ES_AUTOHSCROLL | ES_LEFT;
    case Kind::Label:
        return style | SS_LEFT | SS_NOPREFIX | SS_NOTIFY; // SS_NOTIFY: it sees the pointer
    case Kind::Frame:
        return style | BS_GROUPBOX | WS_CLIPCHILDREN;
    case Kind::CheckBox:
        return style | BS_AUTOCHECKBOX;
    case Kind::PushButton:
        return style | BS_PUSHBUTTON;
    case Kind::Picture:
        break;
    }
    return style;
}

// A sunken edge where the layout gives one, and on the directory list, whose standard look has
// one; the drive list draws its own.
DWORD extendedStyleOf(const forms::Control& c) {
    const bool sunken = c.border == forms::Border::Sunken3D || c.kind == Kind::DirList;
    return sunken ? WS_EX_CLIENTEDGE : 0;
}

} // namespace

HWND makeStandardControl(const forms::Control& c, HWND parent, int id, const RECT& place) {
    HWND made = CreateWindowExW(
        extendedStyleOf(c), systemClass(c.kind), wide(c.caption).c_str(), styleOf(c), place.left,
        place.top, place.right - place.left, place.bottom - place.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!made)
        failed("CreateWindowExW");
    return made;
}

} // namespace quelvara::win32
