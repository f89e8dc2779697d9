#include "win32/controls.h"

#include "win32/text.h"

#include <stdexcept>
#include <string>

namespace quelvara::win32 {

std::optional<LRESULT> forwardToParent(HWND container, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        return SendMessageW(GetParent(container), message, w, l);
    default:
        return std::nullopt;
    }
}

[[noreturn]] void failed(std::string_view call) {
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length =
        code == 0 ? 0
                  : FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L' ' || reason.back() == L'.'))
        reason.pop_back();
    std::string message = "The system refused to make the window (" + std::string(call) + ")";
    if (!reason.empty())
        message += ": " + utf8(reason);
    else if (code != 0)
        message += " (error " + std::to_string(code) + ")";
    message += ".";
    throw std::runtime_error(message);
}

bool PointerMoves::reallyMoved() {
    const DWORD now = GetMessagePos();
    if (last_ == now)
        return false;
    last_ = now;
    return true;
}

} // namespace quelvara::win32
