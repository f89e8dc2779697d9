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

// What a control without a font of its own shows: the system's default dialog font.
constexpr forms::Font defaultDialogFont{"MS Sans Serif", 8, 400};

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

Panel::Panel(const forms::Form& form) {
    const std::wstring name = wide(form.window.name);
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = &Panel::procedure;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    c.lpszClassName = name.c_str();
    RegisterClassExW(&c);

    const forms::PixelRect size = forms::windowPixels(form.window);
    int left = size.left;
    int top = size.top;
    if (form.window.placement == forms::Placement::Centred) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        left = work.left + (work.right - work.left - size.width) / 2;
        top = work.top + (work.bottom - work.top - size.height) / 2;
    }
    caption_ = wide(form.window.caption);
    // No caption, system menu or minimise box: nothing of the window system's own shows on the
    // window, and nothing offers to move it.
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, name.c_str(), caption_.c_str(),
                              WS_POPUP | WS_CLIPCHILDREN, left, top, size.width, size.height,
                              nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!form.window.icon.empty()) {
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon(32)));
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(programIcon(16)));
    }

    controls_.reserve(form.controls.size());
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        build(form.controls[i], firstId + static_cast<int>(i));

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
    for (auto& [key, f] : fonts_)
        DeleteObject(f);
    for (auto& [key, b] : brushes_)
        DeleteObject(b);
}

void Panel::build(const forms::Control& c, int id) {
    const Built* container = nullptr;
    if (!c.container.empty())
        container = find(control(c.container));
    HWND parent = container ? container->window : window_;
    const forms::PixelRect at = forms::pixels(c.place);

    Built b;
    b.layout = &c;
    if (c.kind == Kind::Picture) {
        b.picture = std::make_unique<Picture>(
            parent, loadImage(c.image), c.border == forms::Border::Sunken3D, at.left, at.top, id);
        b.window = b.picture->window();
    } else {
        // A drop-down list is created as high as its list when open.
        const int height = c.kind == Kind::DriveList ? at.height * openDriveRows : at.height;
        b.window = CreateWindowExW(extendedStyleOf(c), systemClass(c.kind), wide(c.caption).c_str(),
                                   styleOf(c), at.left, at.top, at.width, height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    }
    SendMessageW(b.window, WM_SETFONT,
                 reinterpret_cast<WPARAM>(font(c.font.value_or(defaultDialogFont))), FALSE);

    switch (c.kind) {
    case Kind::DriveList: {
        // Created as high as the open list; the closed list is made as high as its place. The
        // field's frame is the system's own, so the height is set by trying and measuring.
        LRESULT field = SendMessageW(b.window, CB_GETITEMHEIGHT, WPARAM(-1), 0);
        for (int tries = 0; tries < 3; ++tries) {
            RECT closed{};
            GetWindowRect(b.window, &closed);
            const LONG off = at.height - (closed.bottom - closed.top);
            if (off == 0)
                break;
            field += off;
            SendMessageW(b.window, CB_SETITEMHEIGHT, WPARAM(-1), field);
        }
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
    const LONG_PTR ex = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    SetWindowLongPtrW(window_, GWL_EXSTYLE,
                      entry ? (ex & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW
                            : (ex & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ITaskbarList* taskbar = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ITaskbarList, reinterpret_cast<void**>(&taskbar)))) {
        if (SUCCEEDED(taskbar->HrInit())) {
            if (entry)
                taskbar->AddTab(window_);
            else
                taskbar->DeleteTab(window_);
        }
        taskbar->Release();
    }
}

bool Panel::translate(MSG& message) {
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd))
        return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
        const LRESULT wants = SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam,
                                           reinterpret_cast<LPARAM>(&message));
        if (!(wants & DLGC_WANTTAB)) {
            moveFocus(GetKeyState(VK_SHIFT) < 0);
            return true;
        }
    }
    return IsDialogMessageW(window_, &message);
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
    case WM_COMMAND:
        if (const Built* from = find(reinterpret_cast<HWND>(l)); from && from->notify)
            from->notify(HIWORD(w));
        else if (from && from->dirList)
            from->dirList->command(HIWORD(w));
        return 0; // the keyboard's OK and Cancel mean nothing here: there is no default button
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
        return at->second;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTW logical{};
    logical.lfHeight = -static_cast<LONG>(std::lround(f.points * dpi / 72.0));
    logical.lfWeight = f.weight;
    logical.lfCharSet = ANSI_CHARSET; // Western
    const std::wstring family = wide(f.family);
    family.copy(logical.lfFaceName, LF_FACESIZE - 1);
    HFONT made = CreateFontIndirectW(&logical);
    fonts_[key] = made;
    return made;
}

HBRUSH Panel::brush(const forms::Colour& colour) {
    const COLORREF ref = colourRef(colour);
    if (const auto at = brushes_.find(ref); at != brushes_.end())
        return at->second;
    return brushes_[ref] = CreateSolidBrush(ref);
}

} // namespace quelvara::win32
