#include "win32/failuredialog.h"

#include "forms/message.h"
#include "win32/accessibility.h"
#include "win32/text.h"

#include <oleacc.h>

#include <algorithm>

namespace quelvara::win32 {

namespace {

constexpr wchar_t className[] = L"quelvara.failures";

// Around and between the parts, as the system's message box has them.
constexpr int margin = 11;

// Lines break at blanks only: a path breaks where it no longer fits, never at its own "-" or
// "/", which would read as the end of a name.
int CALLBACK atBlanks(LPWSTR text, int current, int length, int code) {
    const auto blank = [text](int i) { return text[i] == L' ' || text[i] == L'\t'; };
    switch (code) {
    case WB_ISDELIMITER:
        return current < length && blank(current) ? TRUE : FALSE;
    case WB_LEFT:
        while (current > 0 && blank(current - 1))
            --current;
        while (current > 0 && !blank(current - 1))
            --current;
        return current;
    case WB_RIGHT:
        while (current < length && !blank(current))
            ++current;
        while (current < length && blank(current))
            ++current;
        return current;
    default:
        return 0;
    }
}

// The message's own face where one is named; else the system's face for messages, which the
// player chose.
HFONT messageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    LOGFONTW face = metrics.lfMessageFont;
    const forms::Font& stored = forms::message::font;
    if (!stored.family.empty()) {
        const std::wstring family = wide(stored.family);
        std::fill(std::begin(face.lfFaceName), std::end(face.lfFaceName), L'\0');
        family.copy(face.lfFaceName, LF_FACESIZE - 1);
        HDC screen = GetDC(nullptr);
        face.lfHeight =
            -MulDiv(static_cast<int>(stored.points * 100), GetDeviceCaps(screen, LOGPIXELSY), 7200);
        ReleaseDC(nullptr, screen);
        face.lfWeight = stored.weight;
    }
    return CreateFontIndirectW(&face);
}

} // namespace

void FailureDialog::registerClass() {
    static const bool done = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = &FailureDialog::procedure;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        c.lpszClassName = className;
        return RegisterClassExW(&c) != 0;
    }();
    (void)done;
}

std::wstring FailureDialog::shown(const forms::texts::Message& message) {
    std::wstring out;
    for (const wchar_t c : wide(forms::texts::plainText(message))) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

FailureDialog::FailureDialog(HWND owner, const forms::texts::Message& message) : owner_(owner) {
    registerClass();
    font_ = messageFont();
    const std::wstring title = wide(forms::texts::messageTitle(message.title));
    window_ =
        CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, className, title.c_str(),
                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, CW_USEDEFAULT,
                        CW_USEDEFAULT, 400, 300, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (window_ == nullptr)
        return;

    icon_ = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 0, 0,
                            window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(icon_, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_WARNING)), 0);
    text_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", nullptr,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE |
                                ES_READONLY | ES_AUTOVSCROLL,
                            0, 0, 0, 0, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    const std::wstring ok = wide(forms::texts::ok);
    ok_ = CreateWindowExW(0, L"BUTTON", ok.c_str(),
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0,
                          window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)),
                          GetModuleHandleW(nullptr), nullptr);
    for (HWND part : {text_, ok_})
        SendMessageW(part, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageW(text_, EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(&atBlanks));
    SetWindowTextW(text_, shown(message).c_str());
    describe(icon_, std::string(forms::texts::warning), {}, 0);
    describe(text_, std::string(forms::texts::whatWentWrong), {}, 0);
    describe(ok_, {}, {}, ROLE_SYSTEM_PUSHBUTTON);

    // Measured in the message font: the width first, then the lines the text wraps to in it.
    const TEXTMETRICW metrics = measure();
    const int lineHeight = std::max<int>(1, metrics.tmHeight);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int iconSide = GetSystemMetrics(SM_CXICON);
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    const int edges = 2 * GetSystemMetrics(SM_CXEDGE) + 8; // the field's edge and inner margins
    const int textWidth =
        std::min<int>(metrics.tmAveCharWidth * forms::message::columns,
                      (work.right - work.left) * forms::message::widthShare / 100 - iconSide);
    const int buttonHeight = lineHeight + 12;
    MoveWindow(text_, 0, 0, textWidth + scrollBar + edges, lineHeight * 4, FALSE);
    const int lines = static_cast<int>(SendMessageW(text_, EM_GETLINECOUNT, 0, 0));
    const int mostText = (work.bottom - work.top) * forms::message::heightShare / 100;
    const int textHeight = std::min<int>(lineHeight * lines + edges, mostText);

    RECT outer{0, 0, margin + iconSide + margin + textWidth + scrollBar + edges + margin,
               margin + textHeight + margin + buttonHeight + margin};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    const int width = std::min<int>(outer.right - outer.left, work.right - work.left);
    const int height = std::min<int>(outer.bottom - outer.top, work.bottom - work.top);
    // Over the middle of the window it came from, inside the screen.
    RECT over = work;
    if (owner_ != nullptr && IsWindowVisible(owner_))
        GetWindowRect(owner_, &over);
    const int left = std::clamp<int>(over.left + (over.right - over.left - width) / 2, work.left,
                                     work.right - width);
    const int top = std::clamp<int>(over.top + (over.bottom - over.top - height) / 2, work.top,
                                    work.bottom - height);
    SetWindowPos(window_, HWND_TOP, left, top, width, height, SWP_NOACTIVATE);
    layout();
    // The field's own margins and its wrapping at the final width may take more lines than
    // measured: the window grows by what is missing, as far as the text's share of the screen
    // allows.
    RECT format{};
    SendMessageW(text_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    RECT field{};
    GetWindowRect(text_, &field);
    const int needed = lineHeight * static_cast<int>(SendMessageW(text_, EM_GETLINECOUNT, 0, 0));
    const int missing =
        std::min<int>(needed - (format.bottom - format.top), mostText - (field.bottom - field.top));
    if (missing > 0) {
        const int grown = std::min<int>(height + missing, work.bottom - work.top);
        SetWindowPos(window_, HWND_TOP, left,
                     std::clamp<int>(top - (grown - height) / 2, work.top, work.bottom - grown),
                     width, grown, SWP_NOACTIVATE);
        layout();
    }
    ShowWindow(window_, SW_SHOW);
    SetFocus(ok_);
}

FailureDialog::~FailureDialog() {
    destroyWindow();
    if (font_ != nullptr)
        DeleteObject(font_);
}

void FailureDialog::run() {
    if (window_ == nullptr)
        return;
    if (owner_ != nullptr)
        EnableWindow(owner_, FALSE);
    MSG message;
    bool quit = false;
    while (!done_) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        if (IsDialogMessageW(window_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The owner takes input again before this window goes, so that the keyboard returns to it.
    if (owner_ != nullptr) {
        EnableWindow(owner_, TRUE);
        SetActiveWindow(owner_);
    }
    ShowWindow(window_, SW_HIDE);
    if (quit)
        PostQuitMessage(static_cast<int>(message.wParam));
}

TEXTMETRICW FailureDialog::measure() const {
    HDC dc = GetDC(window_);
    const HGDIOBJ before = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, before);
    ReleaseDC(window_, dc);
    return metrics;
}

void FailureDialog::layout() {
    RECT area{};
    GetClientRect(window_, &area);
    const int iconSide = GetSystemMetrics(SM_CXICON);
    const TEXTMETRICW metrics = measure();
    const int buttonHeight = metrics.tmHeight + 12;
    const int buttonWidth = std::max<int>(75, metrics.tmAveCharWidth * 10);
    const int textLeft = margin + iconSide + margin;
    const int buttonTop = area.bottom - margin - buttonHeight;
    MoveWindow(icon_, margin, margin, iconSide, iconSide, TRUE);
    MoveWindow(text_, textLeft, margin, std::max<int>(1, area.right - margin - textLeft),
               std::max<int>(1, buttonTop - margin - margin), TRUE);
    MoveWindow(ok_, area.right - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight, TRUE);
}

LRESULT FailureDialog::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case DM_GETDEFID: // Enter presses OK wherever the focus is
        return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND:
        if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
            done_ = true;
            return 0;
        }
        break;
    case WM_CLOSE:
        done_ = true;
        return 0;
    case WM_SIZE:
        layout();
        return 0;
    case WM_GETMINMAXINFO: {
        // Made smaller by the player, the text keeps room for a few words and lines.
        const TEXTMETRICW metrics = measure();
        RECT least{0, 0,
                   margin + GetSystemMetrics(SM_CXICON) + margin +
                       metrics.tmAveCharWidth * forms::message::leastColumns +
                       GetSystemMetrics(SM_CXVSCROLL) + margin,
                   margin + metrics.tmHeight * forms::message::leastLines + margin +
                       metrics.tmHeight + 12 + margin};
        AdjustWindowRectEx(&least, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
        auto* limits = reinterpret_cast<MINMAXINFO*>(l);
        limits->ptMinTrackSize = {least.right - least.left, least.bottom - least.top};
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        // The text reads as text, on the window colour of a field, not greyed out.
        if (reinterpret_cast<HWND>(l) == text_) {
            SetBkColor(reinterpret_cast<HDC>(w), GetSysColor(COLOR_WINDOW));
            SetTextColor(reinterpret_cast<HDC>(w), GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window_, message, w, l);
}

} // namespace quelvara::win32
