#include "win32/panel.h"

#include "forms/texts.h"
#include "win32/accessibility.h"
#include "win32/controls.h"
#include "win32/resources.h"
#include "win32/text.h"

#include <shobjidl.h>

#include <algorithm>
#include <cmath>

namespace quelvara::win32 {

namespace {

using forms::Kind;

// Sent to itself once the window has been minimised or restored, to take or give up the
// taskbar entry when that is over.
constexpr UINT stateChanged = WM_APP + 1;

// How many drives' height the drive list takes when open.
constexpr int openDriveRows = 8;

// Control identifiers start past the ones a dialog's keyboard handling sends (IDOK, IDCANCEL).
constexpr int firstId = 100;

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

// The density a window is drawn at: its monitor's where the system knows one for each monitor
// (Windows 10 on), the system's otherwise. Looked up by name, so the program still starts on
// Windows 7.
int densityOf(HWND window) {
    using Query = UINT(WINAPI*)(HWND);
    static const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (query && window)
        if (const UINT dpi = query(window))
            return static_cast<int>(dpi);
    const WindowDC screen(nullptr);
    return GetDeviceCaps(screen.get(), LOGPIXELSY);
}

RECT workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (window && GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return monitor.rcWork;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// The hidden owner of every panel: a window that has one is kept off the taskbar without being
// a tool window, which some window managers never give the keyboard to (Wine's X driver with
// openbox).
HWND owner() {
    static const struct Owner {
        HWND window = nullptr;
        Owner() {
            WNDCLASSEXW c{};
            c.cbSize = sizeof c;
            c.lpfnWndProc = DefWindowProcW;
            c.hInstance = GetModuleHandleW(nullptr);
            c.lpszClassName = L"QuelvaraOwner";
            if (!RegisterClassExW(&c))
                failed("RegisterClassExW");
            window = CreateWindowExW(0, c.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                     nullptr, c.hInstance, nullptr);
            if (!window)
                failed("CreateWindowExW");
        }
        ~Owner() { DestroyWindow(window); }
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
    } made;
    return made.window;
}

// A sunken edge where the layout gives one, and on the directory list, whose standard look has
// one; the drive list draws its own.
DWORD extendedStyleOf(const forms::Control& c) {
    const bool sunken = c.border == forms::Border::Sunken3D || c.kind == Kind::DirList;
    return sunken ? WS_EX_CLIENTEDGE : 0;
}

} // namespace

COLORREF colourRef(const forms::Colour& colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

int fittingDpi(int dpi, int width, int height, int workWidth, int workHeight) {
    int fits = dpi;
    // The largest density at which the window's pixels still fit the work area.
    while (fits > 96 &&
           (scaledTwips(width, fits) > workWidth || scaledTwips(height, fits) > workHeight))
        --fits;
    return std::max(std::min(dpi, fits), 96);
}

Panel::Panel(const forms::Form& form) : form_(form) {
    const std::wstring name = wide(form.window.name);
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = &Panel::procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    c.lpszClassName = name.c_str();
    // A second window of the same layout finds its class made.
    if (!RegisterClassExW(&c) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        failed("RegisterClassExW");

    caption_ = wide(form.window.caption);
    // No caption, system menu or minimise box: nothing of the window system's own shows on the
    // window, and nothing offers to move it. Its place and size follow once its density is
    // known.
    window_ = CreateWindowExW(0, name.c_str(), caption_.c_str(), WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                              0, 0, owner(), nullptr, GetModuleHandleW(nullptr), this);
    if (!window_)
        failed("CreateWindowExW");
    if (!form.window.icon.empty()) {
        bigIcon_ = programIcon(32);
        smallIcon_ = programIcon(16);
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    }

    controls_.reserve(form.controls.size());
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        build(form.controls[i], firstId + static_cast<int>(i));
    layout(densityOf(window_), std::nullopt);

    std::vector<const Built*> focusable;
    for (const Built& b : controls_)
        if (forms::takesFocus(*b.layout))
            focusable.push_back(&b);
    std::stable_sort(focusable.begin(), focusable.end(), [](const Built* a, const Built* b) {
        return a->layout->tabIndex < b->layout->tabIndex;
    });
    for (const Built* b : focusable)
        tabOrder_.push_back(b->window);
    describe(window_, form, [this](const forms::Control& c) { return control(c.name, c.index); });
}

Panel::~Panel() {
    if (window_) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_); // and every control with it
    }
    controls_.clear();
}

void Panel::build(const forms::Control& c, int id) {
    const Built* container = nullptr;
    if (!c.container.empty())
        container = find(control(c.container));
    HWND parent = container ? container->window : window_;

    // Placed and sized by layout(), once the window's density is known.
    Built b;
    b.layout = &c;
    if (c.kind == Kind::Picture) {
        b.picture = std::make_unique<Picture>(parent, loadImage(c.image),
                                              c.border == forms::Border::Sunken3D, id);
        b.window = b.picture->window();
    } else {
        b.window = CreateWindowExW(extendedStyleOf(c), systemClass(c.kind), wide(c.caption).c_str(),
                                   styleOf(c), 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
        if (!b.window)
            failed("CreateWindowExW");
    }

    switch (c.kind) {
    case Kind::DriveList: {
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        if (GetComboBoxInfo(b.window, &parts) && parts.hwndList)
            byWindow_[parts.hwndList] = controls_.size();
        break;
    }
    case Kind::DirList:
        b.dirList =
            std::make_unique<DirList>(b.window, colourRef(c.background.value_or(forms::black)),
                                      colourRef(c.text.value_or(forms::white)));
        break;
    case Kind::TextField:
        SendMessageW(b.window, EM_SETLIMITTEXT, 0, 0); // 0: as much as the control can hold
        break;
    case Kind::Frame: {
        // A group box draws only its line and caption; the frame is opaque in its own colour,
        // and hands its children's messages on to the window.
        const HBRUSH fill = brush(c.background.value_or(forms::black));
        hook(b.window,
             [fill](HWND frame, UINT message, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
                 if (message == WM_ERASEBKGND) {
                     RECT area;
                     GetClientRect(frame, &area);
                     FillRect(reinterpret_cast<HDC>(w), &area, fill);
                     return 1;
                 }
                 return forwardToParent(frame, message, w, l);
             });
        break;
    }
    default:
        break;
    }

    // Later controls lie in front of earlier ones.
    SetWindowPos(b.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (c.shown)
        ShowWindow(b.window, SW_SHOWNA);
    byWindow_[b.window] = controls_.size();
    controls_.push_back(std::move(b));
}

int Panel::scaled(int twips) const {
    return scaledTwips(twips, dpi_);
}

void Panel::layout(int dpi, std::optional<POINT> corner) {
    const forms::Window& w = form_.window;
    RECT work = workAreaOf(window_);
    dpi_ = fittingDpi(dpi, w.width, w.height, work.right - work.left, work.bottom - work.top);
    const int width = scaled(w.width);
    const int height = scaled(w.height);
    POINT at{};
    if (corner) {
        at = *corner;
    } else if (w.placement == forms::Placement::Centred) {
        at = {work.left + (work.right - work.left - width) / 2,
              work.top + (work.bottom - work.top - height) / 2};
    } else {
        at = {scaled(w.left), scaled(w.top)};
    }
    const forms::PixelRect placed =
        forms::onScreen({at.x, at.y, width, height},
                        {work.left, work.top, work.right - work.left, work.bottom - work.top});
    SetWindowPos(window_, nullptr, placed.left, placed.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);

    // The fonts of the former density go once every control has its new one.
    auto former = std::move(fonts_);
    fonts_.clear();
    for (Built& b : controls_) {
        const forms::Control& c = *b.layout;
        const forms::Rect& place = c.place;
        const int cw = scaled(place.width);
        const int ch = scaled(place.height);
        if (b.picture) {
            b.picture->place(scaled(place.left), scaled(place.top), cw, ch);
        } else {
            // A drop-down list is as high as its list when open.
            SetWindowPos(b.window, nullptr, scaled(place.left), scaled(place.top), cw,
                         c.kind == Kind::DriveList ? ch * openDriveRows : ch,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
        SendMessageW(b.window, WM_SETFONT,
                     reinterpret_cast<WPARAM>(font(c.font.value_or(forms::dialogFont))), FALSE);
        if (c.kind == Kind::DriveList) {
            // The closed list is made as high as its place. The field's frame is the system's
            // own, so the height is set by trying and measuring.
            LRESULT field = SendMessageW(b.window, CB_GETITEMHEIGHT, WPARAM(-1), 0);
            for (int tries = 0; tries < 3; ++tries) {
                RECT closed{};
                GetWindowRect(b.window, &closed);
                const LONG off = ch - (closed.bottom - closed.top);
                if (off == 0)
                    break;
                field += off;
                SendMessageW(b.window, CB_SETITEMHEIGHT, WPARAM(-1), field);
            }
        }
        if (b.dirList)
            b.dirList->setDensity(dpi_);
    }
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Panel::updatePointer() {
    POINT at{};
    if (!GetCursorPos(&at))
        return;
    HWND under = WindowFromPoint(at);
    if (under && (under == window_ || IsChild(window_, under))) {
        POINT local = at;
        ScreenToClient(under, &local);
        if (HWND child = ChildWindowFromPointEx(under, local, CWP_SKIPINVISIBLE))
            under = child;
        pointer(under, HTCLIENT);
    }
}

HWND Panel::control(std::string_view name, int index) const {
    for (const Built& b : controls_)
        if (b.layout->name == name && b.layout->index == index)
            return b.window;
    return nullptr;
}

Picture* Panel::picture(std::string_view name) const {
    const Built* b = find(control(name));
    return b ? b->picture.get() : nullptr;
}

DirList* Panel::dirList(std::string_view name) const {
    const Built* b = find(control(name));
    return b ? b->dirList.get() : nullptr;
}

const Panel::Built* Panel::find(HWND window) const {
    const auto at = byWindow_.find(window);
    return at == byWindow_.end() ? nullptr : &controls_[at->second];
}

void Panel::onClick(HWND control, std::function<void()> handler) {
    onNotify(control, [handler = std::move(handler)](int code) {
        if (code == BN_CLICKED)
            handler();
    });
}

void Panel::onNotify(HWND control, std::function<void(int code)> handler) {
    if (const auto at = byWindow_.find(control); at != byWindow_.end())
        controls_[at->second].notify = std::move(handler);
}

void Panel::show() {
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}

void Panel::hide() {
    ShowWindow(window_, SW_HIDE);
}

void Panel::minimise() {
    setTaskbarEntry(true);
    ShowWindow(window_, SW_MINIMIZE);
}

// The window's kind says whether it has a taskbar entry; the taskbar itself is told as well, as
// it takes note of a window's kind only when the window is first shown.
void Panel::setTaskbarEntry(bool entry) {
    if (entry == taskbarEntry_)
        return;
    taskbarEntry_ = entry;
    // The stored caption is the window's name; a taskbar entry needs one to show, so while it
    // has one the window bears the program's name where the caption is empty.
    const std::wstring program = wide(forms::texts::programName);
    SetWindowTextW(window_, entry && caption_.empty() ? program.c_str() : caption_.c_str());
    // An owned window has an entry only as an application window.
    const LONG_PTR ex = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    SetWindowLongPtrW(window_, GWL_EXSTYLE, entry ? ex | WS_EX_APPWINDOW : ex & ~WS_EX_APPWINDOW);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ComPtr<ITaskbarList> taskbar;
    if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ITaskbarList, taskbar.putVoid())) &&
        SUCCEEDED(taskbar->HrInit())) {
        if (entry)
            taskbar->AddTab(window_);
        else
            taskbar->DeleteTab(window_);
    }
}

bool Panel::translate(MSG& message) {
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
        return false;
    if (message.message == WM_KEYDOWN) {
        // From the first key on, the focus mark shows, as the system's dialogs do.
        SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        const LRESULT wants = SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam,
                                           reinterpret_cast<LPARAM>(&message));
        if (message.wParam == VK_TAB && !(wants & DLGC_WANTTAB)) {
            moveFocus(GetKeyState(VK_SHIFT) < 0);
            return true;
        }
        // The dialog's own Enter goes to a default button, and there is none: Enter presses
        // the focused push button or image instead.
        if (message.wParam == VK_RETURN && !(wants & DLGC_WANTALLKEYS) && press(message.hwnd))
            return true;
    }
    return IsDialogMessageW(window_, &message);
}

bool Panel::press(HWND focus) {
    const Built* b = find(focus);
    if (!b)
        return false;
    if (b->picture)
        return b->picture->press();
    if (b->layout->kind == Kind::PushButton && IsWindowEnabled(focus)) {
        SendMessageW(window_, WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(focus)), BN_CLICKED),
                     reinterpret_cast<LPARAM>(focus));
        return true;
    }
    return false;
}

void Panel::moveFocus(bool backwards) {
    if (tabOrder_.empty())
        return;
    const HWND focus = GetFocus();
    const auto n = static_cast<std::ptrdiff_t>(tabOrder_.size());
    std::ptrdiff_t at = -1;
    for (std::ptrdiff_t i = 0; i < n; ++i)
        if (tabOrder_[static_cast<std::size_t>(i)] == focus ||
            IsChild(tabOrder_[static_cast<std::size_t>(i)], focus))
            at = i;
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        std::ptrdiff_t next = at < 0 ? (backwards ? n - step : step - 1)
                                     : ((at + (backwards ? -step : step)) % n + n) % n;
        HWND candidate = tabOrder_[static_cast<std::size_t>(next)];
        if (IsWindowVisible(candidate) && IsWindowEnabled(candidate)) {
            if (SendMessageW(candidate, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                SendMessageW(candidate, EM_SETSEL, 0, -1);
            SetFocus(candidate);
            return;
        }
    }
}

LRESULT CALLBACK Panel::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Panel*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<Panel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT Panel::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND: {
        const Built* from = find(reinterpret_cast<HWND>(l));
        // A check box toggled by Space draws its new state over its focus mark; drawn whole
        // again, it shows both.
        if (from && from->layout->kind == Kind::CheckBox && HIWORD(w) == BN_CLICKED)
            InvalidateRect(from->window, nullptr, TRUE);
        if (from && from->notify)
            from->notify(HIWORD(w));
        else if (from && from->dirList)
            from->dirList->command(HIWORD(w));
        return 0; // the keyboard's OK and Cancel mean nothing here: there is no default button
    }
    case WM_DPICHANGED: {
        // Moved onto a screen of another density: drawn anew for it, where the system suggests.
        const auto* suggested = reinterpret_cast<const RECT*>(l);
        layout(HIWORD(w), POINT{suggested->left, suggested->top});
        return 0;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        if (const Built* to = find(item.hwndItem); to && to->dirList) {
            to->dirList->draw(item);
            return TRUE;
        }
        break;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        if (auto answer = colours(message, reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l)))
            return *answer;
        break;
    case WM_SETCURSOR:
        if (pointer(reinterpret_cast<HWND>(w), LOWORD(l)))
            return TRUE;
        break;
    case WM_ACTIVATE:
        // The window remembers which of its controls had the focus, as a dialog does.
        if (LOWORD(w) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus && IsChild(window_, focus))
                lastFocus_ = focus;
        } else if (!HIWORD(w)) {
            HWND to = lastFocus_ && IsWindowVisible(lastFocus_) ? lastFocus_ : nullptr;
            if (!to && !tabOrder_.empty())
                to = tabOrder_.front();
            if (to)
                SetFocus(to);
        }
        return 0;
    case WM_SIZE:
        // Restored, or minimised by the window system rather than the minimise image.
        if (w == SIZE_MINIMIZED || w == SIZE_RESTORED)
            PostMessageW(window_, stateChanged, 0, 0);
        break;
    case stateChanged:
        setTaskbarEntry(IsIconic(window_) != FALSE);
        return 0;
    case WM_CLOSE:
        if (closeRequested)
            closeRequested();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, w, l);
}

std::optional<LRESULT> Panel::colours(UINT, HDC dc, HWND control) {
    const Built* b = find(control);
    if (!b || !b->layout->background)
        return std::nullopt;
    if (b->layout->text)
        SetTextColor(dc, colourRef(*b->layout->text));
    SetBkColor(dc, colourRef(*b->layout->background));
    SetBkMode(dc, OPAQUE);
    return reinterpret_cast<LRESULT>(brush(*b->layout->background));
}

bool Panel::pointer(HWND control, UINT hit) {
    const Built* b = find(control);
    if (!b || hit != HTCLIENT)
        return false;
    switch (b->layout->pointer) {
    case forms::Pointer::Crosshair:
        SetCursor(LoadCursorW(nullptr, IDC_CROSS));
        return true;
    case forms::Pointer::Arrow:
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return true;
    case forms::Pointer::Default:
        break;
    }
    return false;
}

HFONT Panel::font(const forms::Font& f) {
    const auto key =
        std::make_tuple(f.family, static_cast<int>(std::lround(f.points * 100)), f.weight);
    if (const auto at = fonts_.find(key); at != fonts_.end())
        return at->second.get();
    LOGFONTW logical{};
    // The standard density's pixel height, scaled and rounded down: a caption that fits its
    // control there is never relatively larger at another density.
    const long standard = std::lround(f.points * 96 / 72.0);
    logical.lfHeight = -static_cast<LONG>(standard * dpi_ / 96);
    logical.lfWeight = f.weight;
    logical.lfCharSet = ANSI_CHARSET; // Western
    const std::wstring family = wide(f.family);
    family.copy(logical.lfFaceName, LF_FACESIZE - 1);
    return (fonts_[key] = OwnedFont(CreateFontIndirectW(&logical))).get();
}

HBRUSH Panel::brush(const forms::Colour& colour) {
    const COLORREF ref = colourRef(colour);
    if (const auto at = brushes_.find(ref); at != brushes_.end())
        return at->second.get();
    return (brushes_[ref] = OwnedBrush(CreateSolidBrush(ref))).get();
}

} // namespace quelvara::win32
