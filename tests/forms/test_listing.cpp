// The stored settings of every control of both windows against a listing written out by hand,
// row by row, apart from the layout tables: the window tests compare each widget with the table
// it was built from and the end-to-end runs take their coordinates from it, so a control moved
// by a pixel in a table passes them all and shows up only here.

#include "forms/frmintro.h"
#include "forms/frmmain.h"

#include <doctest/doctest.h>

#include <span>
#include <string>
#include <string_view>

using namespace quelvara::forms;

namespace {

// In twips, from the corner of the container's inner area.
struct Row {
    // Names repeat within a window, as the four Check2 rows of frmmain do, so a control is
    // identified by name and index together. Both directions of the comparison match on that pair.
    std::string_view name;
    int index; // -1 for a control of its own
    // Empty for a control that lies directly in the window; otherwise the name of the control that
    // holds it.
    std::string_view container;
    // Because places are relative to the container, moving a frame changes its own row and leaves
    // the rows of the controls inside it as they are.
    int left, top, width, height;
};

// Controls may overlap: picnextoff and picnexton have the same size and top, with lefts only 30
// twips apart, 3480 and 3510.
constexpr Row frmintroListing[] = {
    {"Picture1", -1, "", 0, 0, 6435, 4305},
    {"Drive1", -1, "Picture1", 840, 1440, 2415, 315},
    {"Dir1", -1, "Picture1", 840, 1800, 5055, 1665},
    {"picnextoff", -1, "Picture1", 3480, 360, 2565, 1380},
    {"picnexton", -1, "Picture1", 3510, 360, 2565, 1380},
    {"Picture2", -1, "Picture1", 6045, 0, 300, 300},
    {"txtpath", -1, "Picture1", 1080, 3480, 4575, 285},
    {"Label1", -1, "Picture1", 780, 720, 2610, 495},
};

// Rows are looked up by name and index, so their order is free; the blank lines only keep each
// frame together with its contents. Spacing is not always even and must not be rounded off: the
// first column of Check1 has tops 360, 600, 840 and 1050, a last step of 210 after two of 240.
constexpr Row frmmainListing[] = {
    {"Picture1", -1, "", 0, 0, 8505, 8505},
    {"Picture3", -1, "Picture1", 7215, 120, 300, 300},
    {"Picture2", -1, "Picture1", 7605, 120, 300, 300},

    {"Frame2", -1, "Picture1", 975, 1650, 6645, 1095},
    {"Check2", 0, "Frame2", 390, 360, 1770, 255},
    {"Check2", 1, "Frame2", 390, 600, 1965, 255},
    {"Check2", 2, "Frame2", 2730, 360, 1770, 255},
    {"Check2", 3, "Frame2", 2730, 600, 1770, 255},
    {"cmdinstallbanner", -1, "Frame2", 4875, 240, 1380, 375},
    {"cmduninstallbanner", -1, "Frame2", 4875, 600, 1380, 375},
    {"Picture4", -1, "Frame2", 1950, 415, 180, 120},
    {"Picture5", -1, "Frame2", 1950, 650, 180, 120},
    {"Picture6", -1, "Frame2", 4290, 450, 180, 120},
    {"Picture7", -1, "Frame2", 4290, 600, 180, 120},

    {"Frame4", -1, "Picture1", 975, 2850, 6645, 1515},
    {"Check4", 0, "Frame4", 390, 300, 990, 195},
    {"Check4", 1, "Frame4", 390, 600, 990, 195},
    {"Check4", 2, "Frame4", 390, 900, 1185, 195},
    {"Check4", 3, "Frame4", 390, 1200, 1185, 195},
    {"Check4", 4, "Frame4", 1950, 300, 990, 195},
    {"Check4", 5, "Frame4", 1950, 600, 990, 195},
    {"Check4", 6, "Frame4", 1950, 900, 990, 195},
    {"Check4", 7, "Frame4", 1950, 1200, 990, 195},
    {"Check4", 8, "Frame4", 3510, 300, 990, 195},
    {"Check4", 9, "Frame4", 3510, 600, 990, 195},
    {"Check4", 10, "Frame4", 3510, 900, 1185, 195},
    {"Check4", 11, "Frame4", 3510, 1200, 795, 195},
    {"Command5", -1, "Frame4", 4875, 450, 1380, 375},
    {"Command4", -1, "Frame4", 4875, 900, 1380, 375},

    {"Frame3", -1, "Picture1", 975, 4500, 6645, 1365},
    {"Check3", 0, "Frame3", 390, 450, 1575, 195},
    {"Check3", 1, "Frame3", 390, 750, 1575, 195},
    {"Check3", 2, "Frame3", 390, 1050, 1575, 195},
    {"Check3", 3, "Frame3", 2730, 450, 1575, 195},
    {"Check3", 4, "Frame3", 2730, 750, 1575, 195},
    {"Check3", 5, "Frame3", 2730, 1050, 1575, 195},
    {"Command2", -1, "Frame3", 4875, 300, 1380, 375},
    {"Command3", -1, "Frame3", 4875, 750, 1380, 375},

    {"Frame1", -1, "Picture1", 975, 6000, 6645, 1455},
    {"Check1", 0, "Frame1", 390, 360, 1770, 255},
    {"Check1", 1, "Frame1", 390, 600, 1770, 255},
    {"Check1", 2, "Frame1", 390, 840, 1770, 255},
    {"Check1", 3, "Frame1", 390, 1050, 2160, 255},
    {"Check1", 4, "Frame1", 2730, 360, 1770, 255},
    {"Check1", 5, "Frame1", 2730, 600, 1770, 255},
    {"Check1", 6, "Frame1", 2730, 840, 1770, 255},
    {"Check1", 7, "Frame1", 2730, 1050, 1965, 255},
    {"cmdinstall", -1, "Frame1", 4875, 360, 1380, 375},
    {"Command1", -1, "Frame1", 4875, 840, 1380, 375},
};

// Index 0 is a real array element and stays in the text: Check2 with index 0 gives "Check2 0",
// while Picture1 with -1 gives just "Picture1".
std::string label(std::string_view name, int index) {
    return index < 0 ? std::string(name) : std::string(name) + " " + std::to_string(index);
}

// One control's settings as one line, so that a failure shows what differs.
std::string shown(std::string_view container, int left, int top, int width, int height) {
    // The first check box of Frame2 comes out as "in Frame2 at 390,360 1770x255".
    return "in " + (container.empty() ? std::string("the window") : std::string(container)) +
           " at " + std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) +
           "x" + std::to_string(height);
}

// This overload and the one for Control pass through the same formatter, so the two texts can
// differ only where a setting does.
std::string shown(const Row& row) {
    return shown(row.container, row.left, row.top, row.width, row.height);
}

std::string shown(const Control& c) {
    return shown(c.container, c.place.left, c.place.top, c.place.width, c.place.height);
}

// Looks only at name and index. A control that is listed but lies elsewhere counts as listed here,
// and its place is left to the comparison of the texts.
bool listed(std::span<const Row> listing, const Control& c) {
    for (const Row& row : listing)
        if (row.name == c.name && row.index == c.index)
            return true;
    return false;
}

} // namespace

TEST_CASE("every control lies where the listing puts it, and the layouts hold no other") {
    struct Case {
        const char* window;
        const Form& form;
        // A span lets the two listings, arrays of different lengths, share one field.
        std::span<const Row> listing;
    };
    const Case cases[] = {
        {"frmintro", frmintro, frmintroListing},
        {"frmmain", frmmain, frmmainListing},
    };
    for (const Case& c : cases) {
        // doctest runs the test case again for each subcase. Both share this source line and are
        // told apart by their names, so each window needs a name of its own.
        SUBCASE(c.window) {
            for (const Row& row : c.listing) {
                const std::string name = label(row.name, row.index);
                CAPTURE(name);
                const Control* found = nullptr;
                for (const Control& control : c.form.controls)
                    if (control.name == row.name && control.index == row.index)
                        found = &control;
                if (found == nullptr) {
                    // FAIL_CHECK records the failure and carries on, so one run reports every
                    // missing control. The continue then keeps the null pointer from being
                    // dereferenced below.
                    FAIL_CHECK("not in the layout");
                    continue;
                }
                CHECK(shown(*found) == shown(row));
            }
            // The loop above walks the listing and cannot notice a control that exists only in the
            // layout; this one goes the other way.
            for (const Control& control : c.form.controls)
                if (!listed(c.listing, control))
                    FAIL_CHECK(label(control.name, control.index) << " is not in the listing");
        }
    }
}

TEST_CASE("the windows have the listed sizes, the first one its listed place") {
    CHECK(frmintro.window.width == 6390);
    CHECK(frmintro.window.height == 4260);
    // Left and top are compared for this window alone; for the centred one the placement is
    // checked without a position.
    CHECK(frmintro.window.placement == Placement::Stored);
    CHECK(frmintro.window.left == 3795);
    CHECK(frmintro.window.top == 3780);

    CHECK(frmmain.window.width == 8505);
    CHECK(frmmain.window.height == 8490);
    CHECK(frmmain.window.placement == Placement::Centred);
}
