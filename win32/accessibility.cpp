#include "win32/accessibility.h"

#include "forms/texts.h"
#include "win32/controls.h"
#include "win32/hook.h"
#include "win32/systemlibrary.h"
#include "win32/text.h"

#include <oleacc.h>

#include <memory>
#include <unordered_map>

namespace quelvara::win32 {

namespace {

// A text for the screen reader, made by the automation library; null without it.
BSTR newText(const wchar_t* text, UINT length);

bool ofClass(HWND window, const wchar_t* name) {
    wchar_t found[16] = {};
    return GetClassNameW(window, found, 16) > 0 && lstrcmpiW(found, name) == 0;
}

bool checkBox(HWND window) {
    const LONG_PTR kind = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    return ofClass(window, L"Button") && (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX ||
                                          kind == BS_3STATE || kind == BS_AUTO3STATE);
}

// The control's states, read from the control each time a screen reader asks, as the system's
// account of a standard control of its kind gives them: under Wine that gives none of them.
long statesOf(HWND window, long role) {
    long states = 0;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if (!IsWindowVisible(window))
        states |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(window))
        states |= STATE_SYSTEM_UNAVAILABLE;
    else if (style & WS_TABSTOP)
        states |= STATE_SYSTEM_FOCUSABLE;
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) &&
        thread.hwndFocus == window)
        states |= STATE_SYSTEM_FOCUSED;
    if (checkBox(window)) {
        const LRESULT tick = SendMessageW(window, BM_GETCHECK, 0, 0);
        if (tick == BST_CHECKED)
            states |= STATE_SYSTEM_CHECKED;
        else if (tick == BST_INDETERMINATE)
            states |= STATE_SYSTEM_MIXED;
    } else if (ofClass(window, L"Button")) {
        if (SendMessageW(window, BM_GETSTATE, 0, 0) & BST_PUSHED)
            states |= STATE_SYSTEM_PRESSED;
        if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            states |= STATE_SYSTEM_DEFAULT;
    }
    // Words and pictures are there to be read; a field the player may not change too.
    if (role == ROLE_SYSTEM_STATICTEXT || role == ROLE_SYSTEM_GRAPHIC ||
        (ofClass(window, L"Edit") && (style & ES_READONLY)))
        states |= STATE_SYSTEM_READONLY;
    return states;
}

// What acting on the control does, in the words of forms/texts.h; nothing for a control that
// is not pressed or ticked, nor for one that is unavailable.
std::string_view defaultActionOf(HWND window, long role) {
    if (!IsWindowEnabled(window))
        return {};
    if (role == ROLE_SYSTEM_CHECKBUTTON)
        return SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED ? forms::texts::uncheckAction
                                                                      : forms::texts::checkAction;
    if (role == ROLE_SYSTEM_PUSHBUTTON)
        return forms::texts::pressAction;
    return {};
}

// Acts as the player would: a button or a check box is clicked as the system's own account
// clicks it, an image that acts when clicked by a click in its middle. Posted, so that a
// screen reader's call returns before whatever the action brings.
bool act(HWND window, long role) {
    if (defaultActionOf(window, role).empty())
        return false;
    if (ofClass(window, L"Button"))
        return PostMessageW(window, BM_CLICK, 0, 0) != 0;
    RECT area{};
    GetClientRect(window, &area);
    const LPARAM middle = MAKELPARAM(area.right / 2, area.bottom / 2);
    return PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, middle) != 0 &&
           PostMessageW(window, WM_LBUTTONUP, 0, middle) != 0;
}

// The system's account of a window, with its own words in place of the system's for the window
// itself, and its states and what acting on it does; its parts (a list's rows, a scroll bar)
// stay the system's.
class Spoken final : public IAccessible {
public:
    Spoken(IAccessible* inner, HWND window, std::wstring name, std::wstring description, long role)
        : inner_(inner), window_(window), name_(std::move(name)),
          description_(std::move(description)), role_(role) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        if (id == IID_IUnknown || id == IID_IDispatch || id == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&count_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&count_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: screen readers call the methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        return inner_->GetTypeInfoCount(n);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override {
        return inner_->GetTypeInfo(i, l, t);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l,
                                            DISPID* d) override {
        return inner_->GetIDsOfNames(r, n, c, l, d);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v,
                                     EXCEPINFO* e, UINT* a) override {
        return inner_->Invoke(d, r, l, f, p, v, e, a);
    }

    // IAccessible: the window's own words, the rest the system's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (self(child) && !name_.empty())
            return text(name_, out);
        return inner_->get_accName(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        if (self(child) && !description_.empty())
            return text(description_, out);
        return inner_->get_accDescription(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (self(child) && role_ != 0 && out != nullptr) {
            out->vt = VT_I4;
            out->lVal = role_;
            return S_OK;
        }
        return inner_->get_accRole(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        return inner_->get_accParent(out);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override {
        return inner_->get_accChildCount(out);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** out) override {
        return inner_->get_accChild(c, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* out) override {
        return inner_->get_accValue(c, out);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* out) override {
        if (!self(c))
            return inner_->get_accState(c, out);
        if (out == nullptr)
            return E_POINTER;
        out->vt = VT_I4;
        out->lVal = statesOf(window_, role_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* out) override {
        return inner_->get_accHelp(c, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT c, long* topic) override {
        return inner_->get_accHelpTopic(file, c, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* out) override {
        return inner_->get_accKeyboardShortcut(c, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        return inner_->get_accFocus(out);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        return inner_->get_accSelection(out);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* out) override {
        if (!self(c))
            return inner_->get_accDefaultAction(c, out);
        if (out == nullptr)
            return E_POINTER;
        const std::string_view action = defaultActionOf(window_, role_);
        if (action.empty()) {
            *out = nullptr;
            return S_FALSE;
        }
        return text(wide(action), out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT c) override {
        return inner_->accSelect(flags, c);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT c) override {
        return inner_->accLocation(x, y, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override {
        return inner_->accNavigate(dir, start, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        return inner_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override {
        if (!self(c))
            return inner_->accDoDefaultAction(c);
        return act(window_, role_) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR name) override {
        return inner_->put_accName(c, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR value) override {
        return inner_->put_accValue(c, value);
    }

private:
    ~Spoken() { inner_->Release(); }

    static bool self(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }

    static HRESULT text(const std::wstring& words, BSTR* out) {
        if (out == nullptr)
            return E_POINTER;
        *out = newText(words.data(), static_cast<UINT>(words.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    IAccessible* inner_;
    HWND window_;
    std::wstring name_, description_;
    long role_;
    LONG count_ = 1;
};

// The kind of each control, said outright: the system's account of a window of its own class
// knows none, and Wine's knows none for any class.
long roleOf(const forms::Control& c) {
    switch (c.kind) {
    case forms::Kind::Picture:
        // Images that act when clicked show the crosshair; the others are pictures.
        return c.pointer == forms::Pointer::Crosshair ? ROLE_SYSTEM_PUSHBUTTON
                                                      : ROLE_SYSTEM_GRAPHIC;
    case forms::Kind::DriveList:
        return ROLE_SYSTEM_COMBOBOX;
    case forms::Kind::DirList:
        return ROLE_SYSTEM_LIST;
    case forms::Kind::TextField:
        return ROLE_SYSTEM_TEXT;
    case forms::Kind::Label:
        return ROLE_SYSTEM_STATICTEXT;
    case forms::Kind::Frame:
        return ROLE_SYSTEM_GROUPING;
    case forms::Kind::CheckBox:
        return ROLE_SYSTEM_CHECKBUTTON;
    case forms::Kind::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    }
    return 0;
}

struct Words {
    std::wstring name, description;
    long role;
};

// Each described window's words, kept in the program rather than in a property of the window:
// each use of a property is a call to the window system, under Wine a round trip to its server.
// The windows all live on one thread.
std::unordered_map<HWND, Words>& spokenWords() {
    static std::unordered_map<HWND, Words> all;
    return all;
}

// The accessibility library, loaded when a screen reader first asks rather than at every start,
// which would otherwise be loaded, with what it brings in, at every start.
struct Oleacc {
    decltype(&CreateStdAccessibleObject) create = nullptr;
    decltype(&LresultFromObject) result = nullptr;
    decltype(&SysAllocStringLen) text = nullptr; // of the automation library, which it uses
};

const Oleacc& oleacc() {
    static const Oleacc functions = [] {
        Oleacc f;
        if (HMODULE library = systemLibrary(L"oleacc.dll")) {
            f.create = reinterpret_cast<decltype(f.create)>(
                reinterpret_cast<void*>(GetProcAddress(library, "CreateStdAccessibleObject")));
            f.result = reinterpret_cast<decltype(f.result)>(
                reinterpret_cast<void*>(GetProcAddress(library, "LresultFromObject")));
        }
        if (HMODULE library = systemLibrary(L"oleaut32.dll"))
            f.text = reinterpret_cast<decltype(f.text)>(
                reinterpret_cast<void*>(GetProcAddress(library, "SysAllocStringLen")));
        return f;
    }();
    return functions;
}

BSTR newText(const wchar_t* text, UINT length) {
    return oleacc().text ? oleacc().text(text, length) : nullptr;
}

// Each request makes the account afresh: the system's part of it follows the control. Without
// the library the control answers as it would unnamed.
std::optional<LRESULT> answer(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCDESTROY) {
        spokenWords().erase(window);
        return std::nullopt;
    }
    const auto found = spokenWords().find(window);
    if (message == WM_GETOBJECT && static_cast<LONG>(l) == OBJID_CLIENT &&
        found != spokenWords().end()) {
        const Words* words = &found->second;
        const Oleacc& library = oleacc();
        IAccessible* own = nullptr;
        if (library.create && library.result && library.text &&
            SUCCEEDED(library.create(window, OBJID_CLIENT, __uuidof(IAccessible),
                                     reinterpret_cast<void**>(&own)))) {
            auto* spoken = new Spoken(own, window, words->name, words->description, words->role);
            const LRESULT object = library.result(__uuidof(IAccessible), w, spoken);
            spoken->Release();
            return object;
        }
    }
    return std::nullopt;
}

} // namespace

void describe(HWND control, std::string name, std::string description, long role) {
    // Named anew, the window keeps one account: the latest words replace the earlier ones.
    const bool first =
        spokenWords().insert_or_assign(control, Words{wide(name), wide(description), role}).second;
    if (first)
        hook(control, &answer);
}

void describe(HWND window, const forms::Form& form, const ControlOf& controlOf) {
    describe(window, forms::texts::spoken(form).name, {}, ROLE_SYSTEM_WINDOW);
    for (const forms::Control& c : form.controls) {
        HWND control = controlOf(c);
        if (control == nullptr)
            continue;
        forms::texts::Spoken words = forms::texts::spoken(form, c);
        // No relation between controls can be told here: the label's words come with the
        // control it names, as its description.
        if (const forms::Control* label = forms::texts::labelOf(form, c);
            label != nullptr && words.description.empty())
            words.description = label->caption;
        describe(control, std::move(words.name), std::move(words.description), roleOf(c));
    }
}

} // namespace quelvara::win32
