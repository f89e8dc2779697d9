#include "win32/failuredialog.h"

#include "forms/texts.h"
#include "win32/accessibility.h"
#include "win32/text.h"

#include <algorithm>

namespace quelvara::win32 {

namespace {

constexpr wchar_t className[] = L"quelvara.failures";

// As wide as this many average characters where the screen has room, as high as the lines
// need up to this share of the screen: the rest scrolls, and the window can be made larger.
constexpr int textColumns = 72;
constexpr int screenShare = 60; // per cent
constexpr int margin = 11;      // around and between the parts, as a message box has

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

HFONT messageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return CreateFontIndirectW(&metrics.lfMessageFont);
    return nullptr;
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

std::wstring FailureDialog::shown(const addons::Report& report) {
    std::string text = addons::plainText(report);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::wstring out;
    for (const wchar_t c : wide(text)) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

FailureDialog::FailureDialog(HWND owner, const addons::Report& report) : owner_(owner) {
    registerClass();
    font_ = messageFont();
    const std::wstring title = wide(forms::texts::messageTitle(report.title));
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
    SetWindowTextW(text_, shown(report).c_str());
    describe(icon_, std::string(forms::texts::warning), {}, 0);
    describe(text_, std::string(forms::texts::whatWentWrong), {}, 0);

    // Measured in the message font: the width first, then the lines the text wraps to in it.
    const TEXTMETRICW metrics = measure();
    const int lineHeight = std::max<int>(1, metrics.tmHeight);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int iconSide = GetSystemMetrics(SM_CXICON);
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    const int edges = 2 * GetSystemMetrics(SM_CXEDGE) + 8; // the field's edge and inner margins
    const int textWidth = std::min<int>(metrics.tmAveCharWidth * textColumns,
                                        (work.right - work.left) * 3 / 4 - iconSide);
    const int buttonHeight = lineHeight + 12;
    MoveWindow(text_, 0, 0, textWidth + scrollBar + edges, lineHeight * 4, FALSE);
    const int lines = static_cast<int>(SendMessageW(text_, EM_GETLINECOUNT, 0, 0));
    const int textHeight =
        std::min<int>(lineHeight * lines + edges, (work.bottom - work.top) * screenShare / 100);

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
    // measured: the window grows by what is missing, as far as the screen allows.
    RECT format{};
    SendMessageW(text_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const int needed = lineHeight * static_cast<int>(SendMessageW(text_, EM_GETLINECOUNT, 0, 0));
    const int missing = needed - (format.bottom - format.top);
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
        auto* limits = reinterpret_cast<MINMAXINFO*>(l);
        limits->ptMinTrackSize = {240, 160};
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
