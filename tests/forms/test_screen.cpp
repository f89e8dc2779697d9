// How large a window is drawn on a screen and where it goes there, as both programs draw it: the
// Windows program in the screen's pixels, the Linux program in its toolkit's units, which the
// toolkit scales by the screen's scale itself.

#include "forms/frmintro.h"
#include "forms/frmmain.h"
#include "forms/screen.h"

#include <doctest/doctest.h>

#include <cmath>
#include <ostream>
#include <utility>

using namespace quelvara::forms;

namespace quelvara::forms {
// Failed checks print the rectangle (test_forms.cpp).
std::ostream& operator<<(std::ostream& os, const PixelRect& r);
} // namespace quelvara::forms

namespace {

// A work area of `width` x `height` pixels at a scale (1 the standard density), as each program
// sees it: the Windows program in those pixels, the Linux program in its toolkit's units, of
// which the toolkit counts the size rounded up.
Screen inPixels(int width, int height, double scale) {
    return {standardDpi * scale, standardDpi * scale, {0, 0, width, height}};
}
Screen inUnits(int width, int height, double scale) {
    return {standardDpi * scale,
            standardDpi,
            {0, 0, static_cast<int>(std::ceil(width / scale)),
             static_cast<int>(std::ceil(height / scale))}};
}

bool inside(const PixelRect& r, const PixelRect& work) {
    return r.left >= work.left && r.top >= work.top && r.left + r.width <= work.left + work.width &&
           r.top + r.height <= work.top + work.height;
}

} // namespace

TEST_CASE("a window is drawn at the screen's density as far as the work area holds it") {
    struct Case {
        const char* name;
        int width, height; // the work area, in the screen's pixels
        double scale;
        double intro, main; // the density each window is drawn at
    };
    for (const Case c : {
             Case{"1366 x 768 at 1", 1366, 768, 1, 96, 96},
             Case{"1366 x 768 at 1.25", 1366, 768, 1.25, 120, 120},
             Case{"1366 x 768 at 1.5", 1366, 768, 1.5, 144, 130},
             Case{"1366 x 768 at 2", 1366, 768, 2, 192, 130},
             Case{"1920 x 1080 at 1", 1920, 1080, 1, 96, 96},
             Case{"1920 x 1080 at 1.25", 1920, 1080, 1.25, 120, 120},
             Case{"1920 x 1080 at 1.5", 1920, 1080, 1.5, 144, 144},
             Case{"1920 x 1080 at 2", 1920, 1080, 2, 192, 183},
             Case{"1366 x 768 at 1.5, a taskbar below", 1366, 728, 1.5, 144, 123},
             Case{"1920 x 1080 at 2, a taskbar below", 1920, 1040, 2, 192, 176},
             Case{"a 4K screen at 2", 3840, 2160, 2, 192, 192},
             Case{"a scale the toolkit was told, not a whole density", 1920, 1080, 1.1, 105.6,
                  105.6},
             Case{"a screen smaller than the window", 500, 400, 1, 96, 96},
             Case{"too small at 1.5: never below the stored pixels", 800, 500, 1.5, 144, 96},
             Case{"a scale below 1 stays", 1366, 768, 0.75, 72, 72},
         }) {
        SUBCASE(c.name) {
            for (const Screen& screen :
                 {inPixels(c.width, c.height, c.scale), inUnits(c.width, c.height, c.scale)}) {
                const bool units = screen.unitsPerInch != screen.dpi;
                CAPTURE(units);
                for (const auto& window :
                     {std::pair{&frmintro, c.intro}, std::pair{&frmmain, c.main}}) {
                    const Form* form = window.first;
                    const double dpi = window.second;
                    CAPTURE(form->window.name);
                    const Drawing d = drawing(form->window, screen);
                    CHECK(d.dpi == doctest::Approx(dpi));
                    CHECK(d.place.width == d.length(form->window.width));
                    CHECK(d.place.height == d.length(form->window.height));
                    if (d.dpi < screen.dpi && d.dpi > standardDpi) {
                        // Held back: it fits, and one more would not.
                        CHECK(inside(d.place, screen.work));
                        CHECK_FALSE(fitsAt(form->window, screen, d.dpi + 1));
                    }
                    if (d.dpi == screen.dpi) // the toolkit's own scale draws the stored pixels
                        CHECK(d.unitsPerInch == screen.unitsPerInch);
                }
            }
        }
    }
}

TEST_CASE("at the standard density every length is the stored layout's own pixels") {
    for (int twips = 0; twips < 9000; ++twips) {
        CAPTURE(twips);
        REQUIRE(scaledTwips(twips, standardDpi) == px(twips));
    }
    CHECK(scaledTwips(6390, 144) == 639);
    CHECK(scaledTwips(8505, 120) == 709);
    CHECK(scaledTwips(8490, 65) == 383); // frmmain at 130 dpi, in units of half a pixel
}

TEST_CASE("a window goes to its place at the density it is drawn at") {
    struct Case {
        const char* name;
        const Form* form;
        Screen screen;
        std::optional<PixelPoint> suggested;
        PixelRect placed;
    };
    for (const Case& c : {
             Case{"stored, at the standard density",
                  &frmintro,
                  {96, 96, {0, 0, 1366, 768}},
                  {},
                  {253, 252, 426, 284}},
             Case{"stored, at 1.5 in pixels",
                  &frmintro,
                  {144, 144, {0, 0, 1920, 1080}},
                  {},
                  {380, 378, 639, 426}},
             Case{"stored, on a screen right of another",
                  &frmintro,
                  {96, 96, {1366, 0, 1920, 1040}, {1366, 0}},
                  {},
                  {1619, 252, 426, 284}},
             Case{"stored, moved up to stay on the screen",
                  &frmintro,
                  {192, 96, {0, 0, 683, 384}},
                  {},
                  {253, 100, 426, 284}},
             Case{"centred", &frmmain, {96, 96, {0, 0, 1366, 768}}, {}, {399, 101, 567, 566}},
             Case{"centred, drawn smaller to fit",
                  &frmmain,
                  {192, 96, {0, 0, 683, 384}},
                  {},
                  {149, 0, 384, 383}},
             Case{"centred on a work area off the origin",
                  &frmmain,
                  {96, 96, {1366, 30, 1920, 1050}},
                  {},
                  {2042, 272, 567, 566}},
             Case{"where the system suggests",
                  &frmmain,
                  {120, 120, {0, 0, 1920, 1080}},
                  PixelPoint{100, 50},
                  {100, 50, 709, 708}},
         }) {
        SUBCASE(c.name) {
            CHECK(drawing(c.form->window, c.screen, c.suggested).place == c.placed);
        }
    }
}

TEST_CASE("a window goes wholly on the screen, or with its top right corner on it") {
    struct Case {
        const char* name;
        PixelRect wanted;
        PixelRect work;
        int left, top;
    };
    for (const Case c : {
             Case{"already on it", {253, 252, 426, 284}, {0, 0, 1024, 768}, 253, 252},
             Case{"past the bottom right", {900, 700, 426, 284}, {0, 0, 1024, 768}, 598, 484},
             Case{"past the top left", {-20, -41, 426, 284}, {0, 0, 1024, 768}, 0, 0},
             Case{"taller than the screen", {87, -41, 850, 849}, {0, 0, 1024, 768}, 87, 0},
             Case{"wider than the screen", {-80, 10, 850, 500}, {0, 0, 600, 768}, -250, 10},
             Case{"on a work area off the origin",
                  {0, 0, 426, 284},
                  {1366, 30, 1920, 1050},
                  1366,
                  30},
         }) {
        SUBCASE(c.name) {
            const PixelRect placed = onScreen(c.wanted, c.work);
            CHECK(placed.left == c.left);
            CHECK(placed.top == c.top);
            CHECK(placed.width == c.wanted.width);
            CHECK(placed.height == c.wanted.height);
        }
    }
}
