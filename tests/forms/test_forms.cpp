// What the stored layouts make of themselves: the pixel places the front ends and the
// end-to-end runs use, the orders a player meets (check-box indices, focus), and the places
// that must hold together (previews on their boxes, controls that must not overlap).

#include "forms/frmintro.h"
#include "forms/frmmain.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace quelvara::forms;

namespace quelvara::forms {
// Failed checks print the rectangle.
std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
    return os << r.left << "," << r.top << " " << r.width << "x" << r.height;
}
} // namespace quelvara::forms

namespace {

std::string label(const Control& c) {
    return c.index < 0 ? std::string(c.name) : std::string(c.name) + " " + std::to_string(c.index);
}

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

bool inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

} // namespace

TEST_CASE("twips round to the nearest pixel, halves upwards") {
    struct Case {
        int twips, pixels;
    };
    for (const Case c : {Case{0, 0}, Case{7, 0}, Case{8, 1}, Case{15, 1}, Case{22, 1}, Case{23, 2},
                         Case{3795, 253}, Case{8490, 566}}) {
        CAPTURE(c.twips);
        CHECK(px(c.twips) == c.pixels);
    }
}

// The places the end-to-end runs click at, as a player finds them on the screen: each level of
// containers rounds on its own, and the background picture of the game-directory window moves
// what it holds 2 px in, past its sunken border.
TEST_CASE("controls land on their window where the windows show them") {
    struct Case {
        const Form& form;
        std::string_view name;
        int index;
        PixelRect onWindow;
    };
    const Case cases[] = {
        {frmintro, "Picture1", -1, {0, 0, 429, 287}},
        {frmintro, "Drive1", -1, {58, 98, 161, 21}},
        {frmintro, "picnexton", -1, {236, 26, 171, 92}},
        {frmintro, "txtpath", -1, {74, 234, 305, 19}},
        {frmintro, "Picture2", -1, {405, 2, 20, 20}},
        {frmmain, "Picture3", -1, {481, 8, 20, 20}},
        {frmmain, "Frame4", -1, {65, 190, 443, 101}},
        {frmmain, "Check4", 11, {299, 270, 53, 13}},
        {frmmain, "Check1", 3, {91, 470, 144, 17}},
        {frmmain, "cmdinstall", -1, {390, 424, 92, 25}},
        {frmmain, "Picture7", -1, {351, 150, 12, 8}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CAPTURE(c.index);
        CHECK(onWindow(c.form, control(c.form, c.name, c.index)) == c.onWindow);
    }
    CHECK(windowPixels(frmintro.window) == PixelRect{253, 252, 426, 284});
    CHECK(windowPixels(frmmain.window) == PixelRect{0, 0, 567, 566});
}

TEST_CASE("within each frame the check-box indices run down each column, then to the next") {
    for (const auto& group : quelvara::addons::catalogue) {
        const std::string_view boxes = controlsOf(group.id).checkArray;
        CAPTURE(boxes);
        const Rect first = control(frmmain, boxes, 0).place;
        for (int i = 1; i < static_cast<int>(group.options.size()); ++i) {
            CAPTURE(i);
            const Rect before = control(frmmain, boxes, i - 1).place;
            const Rect place = control(frmmain, boxes, i).place;
            const bool downTheColumn = place.left == before.left && place.top > before.top;
            const bool topOfNextColumn = place.left > before.left && place.top == first.top;
            CHECK((downTheColumn || topOfNextColumn));
        }
    }
}

// A click on a preview must be the preview's: it lies on its box, after the caption, and in
// front of the box, that is later in the table.
TEST_CASE("each banner preview lies on the right part of its check box, in front of it") {
    const std::string_view previews[] = {"Picture4", "Picture5", "Picture6", "Picture7"};
    const auto& banners = controlsOf(quelvara::addons::GroupId::SquadBanners);
    for (int i = 0; i < 4; ++i) {
        const Control& preview = control(frmmain, previews[i]);
        const Control& box = control(frmmain, banners.checkArray, i);
        CAPTURE(preview.name);
        const PixelRect p = onWindow(frmmain, preview);
        const PixelRect b = onWindow(frmmain, box);
        CHECK(inside(p, b));
        CHECK(p.left > b.left + b.width / 2);
        CHECK(&preview > &box);
    }
}

TEST_CASE("the focus moves in the stored order, past labels and frames") {
    struct Case {
        const Form& form;
        std::vector<std::string> order;
    };
    std::vector<std::string> mainOrder = {"Picture1", "Picture2", "Picture3",
                                          "Command1", "Check1 0", "cmdinstall"};
    for (int i = 1; i <= 7; ++i)
        mainOrder.push_back("Check1 " + std::to_string(i));
    for (int i = 0; i <= 3; ++i)
        mainOrder.push_back("Check2 " + std::to_string(i));
    for (const char* name :
         {"cmdinstallbanner", "cmduninstallbanner", "Picture4", "Picture5", "Picture6", "Picture7",
          "Check3 0", "Check3 1", "Check3 2", "Command2", "Command3", "Check3 3", "Check3 4",
          "Check3 5", "Command4", "Command5"})
        mainOrder.emplace_back(name);
    for (int i = 0; i <= 11; ++i)
        mainOrder.push_back("Check4 " + std::to_string(i));

    const Case cases[] = {
        {frmintro,
         {"Picture1", "Drive1", "Dir1", "picnextoff", "picnexton", "Picture2", "txtpath"}},
        {frmmain, mainOrder},
    };
    for (const Case& c : cases) {
        CAPTURE(c.form.window.name);
        std::vector<const Control*> focusable;
        for (const Control& control : c.form.controls)
            if (takesFocus(control))
                focusable.push_back(&control);
        std::sort(focusable.begin(), focusable.end(),
                  [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
        std::vector<std::string> got;
        got.reserve(focusable.size());
        for (const Control* control : focusable)
            got.push_back(label(*control));
        CHECK(got == c.order);
    }
}

TEST_CASE("controls that must stand apart do not overlap") {
    // On the game-directory window only the two Next images share a place, and only one of
    // them is ever shown.
    std::vector<std::string> pairs;
    for (const Control& a : frmintro.controls)
        for (const Control& b : frmintro.controls)
            if (&a < &b && !a.container.empty() && !b.container.empty() &&
                overlap(onWindow(frmintro, a), onWindow(frmintro, b)))
                pairs.push_back(label(a) + " and " + label(b));
    CHECK(pairs == std::vector<std::string>{"picnextoff and picnexton"});

    // On the selection window no button reaches over a check box (the squad banners' two
    // buttons do meet, by a pixel), and the frames and the corner images stand apart.
    pairs.clear();
    for (const Control& a : frmmain.controls)
        for (const Control& b : frmmain.controls) {
            const bool button = (a.kind == Kind::PushButton) != (b.kind == Kind::PushButton);
            const bool onBackground = a.container == "Picture1" && b.container == "Picture1";
            if (&a < &b && (button || onBackground) && a.container == b.container &&
                overlap(onWindow(frmmain, a), onWindow(frmmain, b)))
                pairs.push_back(label(a) + " and " + label(b));
        }
    for (const std::string& pair : pairs)
        FAIL_CHECK(pair);
}

TEST_CASE("looking up a control that is not there is an error") {
    CHECK_THROWS_AS(control(frmmain, "Check4"), std::out_of_range);     // an array needs its index
    CHECK_THROWS_AS(control(frmmain, "Check4", 12), std::out_of_range); // past the last option
    CHECK_THROWS_AS(control(frmintro, "Picture3"), std::out_of_range);  // on the other window
}
