// What a screen reader reads of both windows, asked as a screen reader asks, through the
// system's accessibility calls: every control has its name and its kind, the images and lists
// the same names as in the Linux program, each Install and UnInstall button says its group.

#include "forms/frmintro.h"
#include "forms/frmmain.h"
#include "forms/texts.h"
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
};

std::string taken(BSTR text) {
    std::string out = text ? win32::utf8(std::wstring_view(text, SysStringLen(text))) : "";
    SysFreeString(text);
    return out;
}

// The account of one window as another part of the program would read it.
Read read(HWND window) {
    IAccessible* object = nullptr;
    const HRESULT found =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object));
    CAPTURE(static_cast<unsigned long>(found));
    REQUIRE(SUCCEEDED(found));
    REQUIRE(object != nullptr);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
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
    object->Release();
    return out;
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
