// What a screen reader reads of both windows, asked as a screen reader asks, through the
// system's accessibility calls: every control has its name and its kind, the images and lists
// the same names as in the Linux program, each Install and UnInstall button says its group; and
// every control's states and what acting on it does, as the Linux program tells them and as the
// system's own account of a standard control gives them, read off the control each time.

#include "accessible.h"
#include "forms/frmintro.h"
#include "forms/frmmain.h"
#include "forms/texts.h"
#include "support/told.h"
#include "win32/failuredialog.h"
#include "win32/panel.h"
#include "win32/text.h"

#include <doctest/doctest.h>

#include <objbase.h>
#include <oleacc.h>

#include <string>

using namespace quelvara;

namespace {

struct Read {
    std::string name, description;
    long role = 0;
    long states = 0;
    std::string action; // the default action; empty where there is none
};

std::string taken(BSTR text) {
    std::string out = text ? win32::utf8(std::wstring_view(text, SysStringLen(text))) : "";
    SysFreeString(text);
    return out;
}

// The account of one window as another part of the program would read it.
Read read(HWND window) {
    const testing::Accessible object = testing::accessibleOf(window);
    const VARIANT self = testing::itself();
    Read out;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK)
        out.name = taken(text);
    text = nullptr;
    if (object->get_accDescription(self, &text) == S_OK)
        out.description = taken(text);
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4)
        out.role = role.lVal;
    VARIANT states;
    VariantInit(&states);
    if (SUCCEEDED(object->get_accState(self, &states)) && states.vt == VT_I4)
        out.states = states.lVal;
    text = nullptr;
    if (object->get_accDefaultAction(self, &text) == S_OK)
        out.action = taken(text);
    return out;
}

// Acts on the control as a screen reader does for the player.
HRESULT act(HWND window) {
    return testing::accessibleOf(window)->accDoDefaultAction(testing::itself());
}

struct Com {
    Com() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~Com() { CoUninitialize(); }
};

} // namespace

TEST_CASE("every control of both windows has its name and its kind for screen readers") {
    const Com com;
    for (const forms::Form* form : {&forms::frmintro, &forms::frmmain}) {
        CAPTURE(std::string(form->window.name));
        win32::Panel panel(*form);
        CHECK(read(panel.window()).name == forms::texts::spoken(*form).name);
        for (const forms::Control& c : form->controls) {
            CAPTURE(std::string(c.name));
            CAPTURE(c.index);
            const forms::texts::Spoken words = forms::texts::spoken(*form, c);
            const Read got = read(panel.control(c.name, c.index));
            // Check boxes and labels are named by their own captions.
            CHECK(got.name == (words.name.empty() ? std::string(c.caption) : words.name));
            CHECK(!got.name.empty());
            if (!words.description.empty())
                CHECK(got.description == words.description);
            // A kind of its own, not the plain window the system knows nothing of.
            CHECK(got.role != 0);
            CHECK(got.role != ROLE_SYSTEM_CLIENT);
        }
    }
}

// What a screen reader hears of each kind of control: the words where the controls show none
// are those of the Linux program.
TEST_CASE("the images, the lists, the path field and the buttons are named as on Linux") {
    const Com com;
    win32::Panel intro(forms::frmintro);
    win32::Panel selection(forms::frmmain);
    struct Case {
        const char* name;
        const win32::Panel& panel;
        const char* control;
        int index;
        std::string spokenName, description;
        long role;
    };
    const Case cases[] = {
        {"drive list", intro, "Drive1", -1, "Drive", "The drive the directory list shows",
         ROLE_SYSTEM_COMBOBOX},
        {"path field", intro, "txtpath", -1, "Game directory",
         "Where is the directory of Subspace on your cumputer?", ROLE_SYSTEM_TEXT},
        {"lit Next", intro, "picnexton", -1, "Next",
         "Goes on to the add-ons, with the game directory in the path field",
         ROLE_SYSTEM_PUSHBUTTON},
        {"close", selection, "Picture2", -1, "Close", "Ends the program", ROLE_SYSTEM_PUSHBUTTON},
        {"minimise", selection, "Picture3", -1, "Minimise", "Minimises the window",
         ROLE_SYSTEM_PUSHBUTTON},
        {"a banner preview", selection, "Picture7", -1, "Preview of Turrer Banner -II-", "",
         ROLE_SYSTEM_GRAPHIC},
        {"the squad's Install", selection, "cmdinstall", -1, "Install",
         "Installs the ticked QuELvarA add-ons", ROLE_SYSTEM_PUSHBUTTON},
        {"the banners' UnInstall", selection, "cmduninstallbanner", -1, "UnInstall",
         "Uninstalls the ticked QuELvarA banners", ROLE_SYSTEM_PUSHBUTTON},
        {"the sounds' Install", selection, "Command5", -1, "Install",
         "Installs the ticked Star Wars sounds", ROLE_SYSTEM_PUSHBUTTON},
        {"the plain Next", intro, "picnextoff", -1, "Next", "", ROLE_SYSTEM_GRAPHIC},
        {"the directory list", intro, "Dir1", -1, "Directory",
         "Enter or a double-click opens the highlighted directory and makes it the game "
         "directory",
         ROLE_SYSTEM_LIST},
        {"the prompt, by its caption", intro, "Label1", -1,
         "Where is the directory of Subspace on your cumputer?", "", ROLE_SYSTEM_STATICTEXT},
        {"a frame, by its group", selection, "Frame4", -1, "Star Wars sounds", "",
         ROLE_SYSTEM_GROUPING},
        {"a check box, by its caption", selection, "Check4", 8, "Walls ", "",
         ROLE_SYSTEM_CHECKBUTTON},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            const Read got = read(c.panel.control(c.control, c.index));
            CHECK(got.name == c.spokenName);
            CHECK(got.description == c.description);
            CHECK(got.role == c.role);
        }
}

namespace {

std::wstring nameOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void handlePending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

// The stored captions are empty, and so are the windows' names, as in the Linux program; only
// the taskbar entry a minimised window takes needs a name to show.
TEST_CASE("both windows are unnamed but while minimised") {
    const Com com;
    for (const forms::Form* form : {&forms::frmintro, &forms::frmmain}) {
        CAPTURE(std::string(form->window.name));
        win32::Panel panel(*form);
        panel.show();
        handlePending();
        CHECK(nameOf(panel.window()).empty());
        panel.minimise();
        handlePending();
        CHECK(win32::utf8(nameOf(panel.window())) == forms::texts::programName);
        ShowWindow(panel.window(), SW_RESTORE);
        handlePending();
        CHECK(nameOf(panel.window()).empty());
    }
}

namespace {

// The states a screen reader reads as both programs tell them, and which the system's own
// account of a standard control of the kind gives as well.
constexpr long told = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_CHECKED |
                      STATE_SYSTEM_MIXED | STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE |
                      STATE_SYSTEM_READONLY;

std::string statesText(long states) {
    std::string out;
    const std::pair<long, const char*> names[] = {
        {STATE_SYSTEM_FOCUSABLE, "focusable"}, {STATE_SYSTEM_FOCUSED, "focused"},
        {STATE_SYSTEM_CHECKED, "checked"},     {STATE_SYSTEM_MIXED, "mixed"},
        {STATE_SYSTEM_INVISIBLE, "invisible"}, {STATE_SYSTEM_UNAVAILABLE, "unavailable"},
        {STATE_SYSTEM_READONLY, "read-only"},  {STATE_SYSTEM_PRESSED, "pressed"},
        {STATE_SYSTEM_DEFAULT, "default"}};
    for (const auto& [state, name] : names)
        if (states & state)
            out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// What every control of the panel must tell at this moment: its kind's part, and the moment's
// states read off the window the way the player sees it.
void checkEveryControl(const win32::Panel& panel, const forms::Form& form) {
    for (const forms::Control& c : form.controls) {
        CAPTURE(std::string(c.name));
        CAPTURE(c.index);
        HWND window = panel.control(c.name, c.index);
        const testing::Told kind = testing::toldOf(c);
        const bool enabled = IsWindowEnabled(window) != FALSE;
        const LRESULT tick = c.kind == forms::Kind::CheckBox
                                 ? SendMessageW(window, BM_GETCHECK, 0, 0)
                                 : LRESULT(BST_UNCHECKED);
        long expected = 0;
        if (kind.focusable && enabled)
            expected |= STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == window)
            expected |= STATE_SYSTEM_FOCUSED;
        if (tick == BST_CHECKED)
            expected |= STATE_SYSTEM_CHECKED;
        if (tick == BST_INDETERMINATE)
            expected |= STATE_SYSTEM_MIXED;
        if (!IsWindowVisible(window))
            expected |= STATE_SYSTEM_INVISIBLE;
        if (!enabled)
            expected |= STATE_SYSTEM_UNAVAILABLE;
        if (kind.readOnly)
            expected |= STATE_SYSTEM_READONLY;
        const Read got = read(window);
        CHECK(statesText(got.states & told) == statesText(expected));
        std::string action; // none for an unavailable control
        if (kind.act == testing::Act::Press && enabled)
            action = forms::texts::pressAction;
        if (kind.act == testing::Act::Tick && enabled)
            action = tick == BST_CHECKED ? forms::texts::uncheckAction : forms::texts::checkAction;
        CHECK(got.action == action);
    }
}

} // namespace

// Under Wine the system's account gives no states: what a screen reader hears of them is what
// the program says, read off each control at the moment it asks.
TEST_CASE("every control of both windows tells its states and what acting on it does") {
    const Com com;
    SUBCASE("the game-directory window, the lit Next hidden, then shown") {
        win32::Panel intro(forms::frmintro);
        intro.show();
        handlePending();
        checkEveryControl(intro, forms::frmintro);
        CHECK((read(intro.control("picnexton")).states & STATE_SYSTEM_INVISIBLE) != 0);
        ShowWindow(intro.control("picnexton"), SW_SHOWNA);
        SetFocus(intro.control("txtpath"));
        handlePending();
        checkEveryControl(intro, forms::frmintro);
        CHECK((read(intro.control("picnexton")).states & STATE_SYSTEM_INVISIBLE) == 0);
        CHECK((read(intro.control("txtpath")).states & STATE_SYSTEM_FOCUSED) != 0);
    }
    SUBCASE("the selection window: ticked, greyed, focused and unavailable controls") {
        win32::Panel selection(forms::frmmain);
        selection.show();
        handlePending();
        checkEveryControl(selection, forms::frmmain);
        SendMessageW(selection.control("Check4", 8), BM_SETCHECK, BST_CHECKED, 0);
        // Greyed, as a box of three states shows it.
        HWND greyed = selection.control("Check2", 1);
        SetWindowLongPtrW(greyed, GWL_STYLE,
                          (GetWindowLongPtrW(greyed, GWL_STYLE) & ~LONG_PTR(BS_TYPEMASK)) |
                              BS_AUTO3STATE);
        SendMessageW(greyed, BM_SETCHECK, BST_INDETERMINATE, 0);
        SetFocus(selection.control("Check4", 8));
        EnableWindow(selection.control("Command3"), FALSE);
        handlePending();
        checkEveryControl(selection, forms::frmmain);
        CHECK((read(selection.control("Check4", 8)).states & STATE_SYSTEM_CHECKED) != 0);
        CHECK((read(greyed).states & STATE_SYSTEM_MIXED) != 0);
        CHECK((read(selection.control("Command3")).states & STATE_SYSTEM_UNAVAILABLE) != 0);
        CHECK(read(selection.control("Check4", 8)).action == "Uncheck");
    }
}

TEST_CASE("a screen reader's action ticks a box and presses an image, as the player would") {
    const Com com;
    win32::Panel selection(forms::frmmain);
    selection.show();
    int pressed = 0;
    selection.picture("Picture3")->clicked = [&pressed] { ++pressed; };
    handlePending();
    HWND box = selection.control("Check4", 0);
    CHECK(act(box) == S_OK);
    handlePending();
    CHECK(SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED);
    CHECK(act(box) == S_OK);
    handlePending();
    CHECK(SendMessageW(box, BM_GETCHECK, 0, 0) == BST_UNCHECKED);
    CHECK(act(selection.control("Picture3")) == S_OK);
    handlePending();
    CHECK(pressed == 1);
    // Nothing to act on in a picture that is only shown.
    CHECK(act(selection.control("Picture1")) != S_OK);
}

// As the system's own account of a message box's button: the one pressed by Enter.
TEST_CASE("the failure message's OK is the default button, pressed by its action") {
    const Com com;
    win32::FailureDialog dialog(nullptr, forms::texts::Message{"Install", {{"Heading."}}});
    handlePending();
    const Read got = read(dialog.ok());
    CHECK(got.name == "OK");
    CHECK(got.role == ROLE_SYSTEM_PUSHBUTTON);
    CHECK(got.action == "Press");
    CHECK(statesText(got.states) == "focusable, focused, default");
    CHECK((read(dialog.text()).states & STATE_SYSTEM_READONLY) != 0);
}
