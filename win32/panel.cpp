#include "win32/panel.h"

#include "forms/screen.h"
#include "win32/accessibility.h"
#include "win32/checkbox.h"
#include "win32/controlkinds.h"
#include "win32/hook.h"
#include "win32/resources.h"
#include "win32/text.h"

#include <algorithm>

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
            // An application window, which Wine's X driver makes a managed X window at once; as
            // a mere popup it would become one only when a panel it owns is first shown, about
            // 1.5 ms before that panel appears. Hidden, it has no taskbar entry either way.
            window = CreateWindowExW(WS_EX_APPWINDOW, c.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                     nullptr, nullptr, c.hInstance, nullptr);
            if (!window)
                failed("CreateWindowExW");
        }
        ~Owner() { DestroyWindow(window); }
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
    } made;
    return made.window;
}

// How many containers `c` lies in.
int depth(const forms::Form& form, const forms::Control& c) {
    int n = 0;
    for (const forms::Control* outer = forms::containerOf(form, c); outer;
         outer = forms::containerOf(form, *outer))
        ++n;
    return n;
}

// The screen a window of `form` goes on before it is placed: the one under its stored place,
// at the standard density, or the primary screen, which a centred window is centred on.
Screen intendedScreen(const forms::Window& w) {
    if (w.placement == forms::Placement::Centred)
        return screenOf(nullptr);
    const RECT stored{forms::px(w.left), forms::px(w.top), forms::px(w.left + w.width),
                      forms::px(w.top + w.height)};
    return screenOf(&stored);
}

} // namespace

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

    // Made at its place, size and density on the screen it goes on, and each control at its
    // own, so that nothing is laid out twice at start.
    const Screen screen = intendedScreen(form.window);
    RECT placed = density(screen.dpi, screen.work, std::nullopt);
    const std::wstring caption = wide(form.window.caption);
    // No caption, system menu or minimise box: nothing of the window system's own shows on the
    // window, and nothing offers to move it.
    if (!CreateWindowExW(0, name.c_str(), caption.c_str(), WS_POPUP | WS_CLIPCHILDREN, placed.left,
                         placed.top, placed.right - placed.left, placed.bottom - placed.top,
                         owner(), nullptr, GetModuleHandleW(nullptr), this))
        failed("CreateWindowExW");
    // Made for the system's density; where its screen has another, drawn for that one before
    // anything is in the window.
    if (const int dpi = densityOf(window_); dpi != screen.dpi) {
        placed = density(dpi, screen.work, std::nullopt);
        SetWindowPos(window_, nullptr, placed.left, placed.top, placed.right - placed.left,
                     placed.bottom - placed.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    taskbar_.emplace(window_, caption);
    if (!form.window.icon.empty()) {
        bigIcon_ = programIcon(32);
        smallIcon_ = programIcon(16);
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    }

    // Each control is made behind those its container already holds, so later entries, which
    // lie in front, are made first; a container before what it holds.
    std::vector<std::size_t> making(form.controls.size());
    for (std::size_t i = 0; i < making.size(); ++i)
        making[i] = making.size() - 1 - i;
    std::stable_sort(making.begin(), making.end(), [&form](std::size_t a, std::size_t b) {
        return depth(form, form.controls[a]) < depth(form, form.controls[b]);
    });
    controls_.resize(form.controls.size());
    for (const std::size_t i : making)
        build(i);

    std::vector<const Built*> focusable;
    for (const Built& b : controls_)
        if (forms::takesFocus(*b.layout))
            focusable.push_back(&b);
    std::stable_sort(focusable.begin(), focusable.end(), [](const Built* a, const Built* b) {
        return a->layout->tabIndex < b->layout->tabIndex;
    });
    std::vector<HWND> order;
    for (const Built* b : focusable)
        order.push_back(b->window);
    keyboard_.emplace(window_, std::move(order), [this](HWND focus) { return press(focus); });
    describe(window_, form, [this](const forms::Control& c) { return control(c.name, c.index); });
}

Panel::~Panel() {
    destroyWindow(); // and every control with it
    controls_.clear();
}

void Panel::build(std::size_t index) {
    const forms::Control& c = form_.controls[index];
    const int id = firstId + static_cast<int>(index);
    const Built* container = nullptr;
    if (!c.container.empty())
        container = find(control(c.container));
    HWND parent = container ? container->window : window_;

    Built b;
    b.layout = &c;
    if (c.kind == Kind::Picture) {
        b.picture =
            std::make_unique<Picture>(parent, placeOf(c), c.shown, std::string(c.image),
                                      c.border == forms::Border::Sunken3D, id, pointerMoves_);
        b.window = b.picture->window();
    } else {
        b.window = makeStandardControl(c, parent, id, placeOf(c));
    }

    switch (c.kind) {
    case Kind::DriveList: {
        COMBOBOXINFO parts{};
        parts.cbSize = sizeof parts;
        if (GetComboBoxInfo(b.window, &parts) && parts.hwndList)
            byWindow_[parts.hwndList] = index;
        break;
    }
    case Kind::DirList:
        b.dirList =
            std::make_unique<DirList>(b.window, colourRef(c.background.value_or(forms::black)),
                                      colourRef(c.text.value_or(forms::white)), pointerMoves_);
        break;
    case Kind::TextField:
        SendMessageW(b.window, EM_SETLIMITTEXT, 0, 0); // 0: as much as the control can hold
        break;
    case Kind::CheckBox:
        drawAtDensity(b.window, dpi_);
        break;
    case Kind::Frame: {
        // A group box draws only its line and caption; the frame is opaque in its own colour,
        // and hands its children's messages on to the window.
        const HBRUSH fill = brushes_.brush(c.background.value_or(forms::black));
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
    place(b, true);
    byWindow_[b.window] = index;
    controls_[index] = std::move(b);
}

int Panel::scaled(int twips) const {
    return forms::scaledTwips(twips, dpi_);
}

RECT Panel::density(int dpi, const RECT& work, std::optional<POINT> corner) {
    const forms::Screen screen{
        double(dpi),
        double(dpi),
        {work.left, work.top, work.right - work.left, work.bottom - work.top}};
    const forms::Drawing drawn = forms::drawing(
        form_.window, screen,
        corner ? std::optional<forms::PixelPoint>({corner->x, corner->y}) : std::nullopt);
    dpi_ = static_cast<int>(drawn.dpi);
    fonts_.setDensity(dpi_);
    const forms::PixelRect& placed = drawn.place;
    return {placed.left, placed.top, placed.left + placed.width, placed.top + placed.height};
}

void Panel::layout(int dpi, const RECT& work, std::optional<POINT> corner) {
    const RECT placed = density(dpi, work, corner);
    SetWindowPos(window_, nullptr, placed.left, placed.top, placed.right - placed.left,
                 placed.bottom - placed.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    for (Built& b : controls_)
        place(b, false);
    // The fonts of the former density go once every control has its new one.
    fonts_.dropFormer();
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

RECT Panel::placeOf(const forms::Control& c) const {
    const forms::Rect& place = c.place;
    const int ch = scaled(place.height);
    // A drop-down list is as high as its list when open.
    return {scaled(place.left), scaled(place.top), scaled(place.left) + scaled(place.width),
            scaled(place.top) + (c.kind == Kind::DriveList ? ch * openDriveRows : ch)};
}

void Panel::place(Built& b, bool placed) {
    const forms::Control& c = *b.layout;
    const int ch = scaled(c.place.height);
    const RECT at = placeOf(c);
    if (b.picture)
        b.picture->place(at.left, at.top, at.right - at.left, at.bottom - at.top);
    else if (!placed)
        SetWindowPos(b.window, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    SendMessageW(b.window, WM_SETFONT,
                 reinterpret_cast<WPARAM>(fonts_.font(c.font.value_or(forms::dialogFont))), FALSE);
    if (c.kind == Kind::DriveList) {
        // The closed list is made as high as its place. The field's frame is the system's own,
        // so the height is set by trying and measuring, first as if the frame took 3 px above
        // and below the field, as Wine's does at every density: each try resizes the list, about
        // 2 ms under Wine, and there the field's height as asked differs from the height set.
        RECT closed{};
        GetWindowRect(b.window, &closed);
        LRESULT field = std::max(1, ch - 6);
        for (int tries = 0; tries < 3 && closed.bottom - closed.top != ch; ++tries) {
            SendMessageW(b.window, CB_SETITEMHEIGHT, WPARAM(-1), field);
            GetWindowRect(b.window, &closed);
            field += ch - (closed.bottom - closed.top);
        }
    }
    if (b.dirList)
        b.dirList->setDensity(dpi_);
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
        if (b.layout && b.layout->name == name && b.layout->index == index)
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
    taskbar_->set(true);
    ShowWindow(window_, SW_MINIMIZE);
}

bool Panel::translate(MSG& message) {
    return keyboard_->translate(message);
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
        layout(HIWORD(w), screenOf(suggested).work, POINT{suggested->left, suggested->top});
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
        if (auto answer = colours(reinterpret_cast<HDC>(w), reinterpret_cast<HWND>(l)))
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
            if (!to && keyboard_)
                to = keyboard_->first();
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
        if (taskbar_)
            taskbar_->set(IsIconic(window_) != FALSE);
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

std::optional<LRESULT> Panel::colours(HDC dc, HWND control) {
    const Built* b = find(control);
    if (!b || !b->layout->background)
        return std::nullopt;
    if (b->layout->text)
        SetTextColor(dc, colourRef(*b->layout->text));
    SetBkColor(dc, colourRef(*b->layout->background));
    SetBkMode(dc, OPAQUE);
    return reinterpret_cast<LRESULT>(brushes_.brush(*b->layout->background));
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

} // namespace quelvara::win32
