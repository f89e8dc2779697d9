#include "win32/checkbox.h"

#include "win32/hook.h"
#include "win32/scoped.h"

#include <string>

namespace quelvara::win32 {

namespace {

// At the standard density, as the system's classic check box: the box, and the gap before the
// caption.
constexpr int boxSide = 13;
constexpr int captionGap = 4;

} // namespace

void paintCheckBox(HWND box, HDC dc, int dpi) {
    RECT area{};
    GetClientRect(box, &area);
    const Selected font(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
    // The parent sets the caption's colours and gives the fill, as it does for the system's
    // own drawing.
    auto fill = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(box), WM_CTLCOLORSTATIC,
                                                      reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(box)));
    FillRect(dc, &area, fill ? fill : GetSysColorBrush(COLOR_BTNFACE));

    const int side = MulDiv(boxSide, dpi, 96);
    const int top = (area.top + area.bottom - side) / 2;
    RECT mark{area.left, top, area.left + side, top + side};
    UINT state = DFCS_BUTTONCHECK;
    const LRESULT check = SendMessageW(box, BM_GETCHECK, 0, 0);
    if (check == BST_CHECKED)
        state |= DFCS_CHECKED;
    else if (check == BST_INDETERMINATE)
        state = DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (SendMessageW(box, BM_GETSTATE, 0, 0) & BST_PUSHED)
        state |= DFCS_PUSHED;
    const bool enabled = IsWindowEnabled(box) != FALSE;
    if (!enabled)
        state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &mark, DFC_BUTTON, state);

    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(
        GetWindowTextW(box, caption.data(), static_cast<int>(caption.size()))));
    const LRESULT ui = SendMessageW(box, WM_QUERYUISTATE, 0, 0);
    const UINT format =
        DT_SINGLELINE | DT_VCENTER | DT_LEFT | ((ui & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0);
    RECT label{mark.right + MulDiv(captionGap, dpi, 96), area.top, area.right, area.bottom};
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &label, format);

    // The focus mark around the caption, once the keyboard is in use.
    if (GetFocus() == box && !(ui & UISF_HIDEFOCUS) && !caption.empty()) {
        RECT used = label;
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &used,
                  format | DT_CALCRECT);
        // Centred as drawn: the measure keeps the top.
        OffsetRect(&used, 0, (label.bottom - label.top - (used.bottom - used.top)) / 2);
        InflateRect(&used, 1, 1);
        IntersectRect(&used, &used, &area);
        DrawFocusRect(dc, &used);
    }
}

void drawAtDensity(HWND box, const int& dpi) {
    hook(box, [&dpi](HWND window, UINT message, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            paintCheckBox(window, dc, dpi);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_PRINTCLIENT:
            paintCheckBox(window, reinterpret_cast<HDC>(w), dpi);
            return 0;
        case WM_ERASEBKGND:
            return 1; // the drawing covers the whole box
        case WM_MOUSEMOVE:
            if (GetCapture() != window)
                break;
            [[fallthrough]];
        case BM_SETCHECK:
        case BM_SETSTATE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CAPTURECHANGED:
        case WM_ENABLE:
        case WM_SETTEXT:
        case WM_SETFONT:
        case WM_UPDATEUISTATE:
            // The control draws what changed itself, at the system's density, as it handles
            // the message; drawn again whole before the screen shows it.
            InvalidateRect(window, nullptr, FALSE);
            break;
        default:
            break;
        }
        return std::nullopt;
    });
}

} // namespace quelvara::win32
