#pragma once
// How large a window is drawn on a screen and where it goes there: one rule for every front end,
// whatever units it places its windows in.

#include "forms/layout.h"

#include <optional>

namespace quelvara::forms {

// The density at which a length is the stored layout's own pixels, in dots to the inch.
inline constexpr int standardDpi = 96;

// A length of `twips` at a density of `dpi` dots to the inch, to the nearest dot, halves
// upwards; at the standard density the stored layout's own pixels. Each length rounds on its
// own, as the stored pixels do.
constexpr int scaledTwips(int twips, double dpi) {
    const double dots = twips * dpi / 1440;
    const int whole = static_cast<int>(dots);
    return dots - whole >= 0.5 ? whole + 1 : whole;
}

struct PixelPoint {
    int left = 0, top = 0;
};

// A screen as a front end sees it.
struct Screen {
    // The density the screen asks for, in the screen's own pixels to the inch.
    double dpi = standardDpi;
    // The density of the front end's own units at that density: the same where it places in
    // the screen's pixels; the standard density where its toolkit scales every place itself.
    double unitsPerInch = standardDpi;
    PixelRect work{};    // the work area, in those units
    PixelPoint corner{}; // the screen's top left corner, where a stored place counts from
};

// How a window is drawn on a screen.
struct Drawing {
    double dpi = standardDpi;          // in the screen's pixels to the inch
    double unitsPerInch = standardDpi; // the same in the front end's units
    PixelRect place{};                 // the window on the screen, in those units

    // A stored length, in the front end's units.
    constexpr int length(int twips) const { return scaledTwips(twips, unitsPerInch); }
    constexpr PixelRect rect(const Rect& r) const {
        return {length(r.left), length(r.top), length(r.width), length(r.height)};
    }
    // How much larger than at the standard density a length is drawn, in the front end's units:
    // 1 where the window is drawn at the screen's own density and the toolkit scales it.
    constexpr double scale() const { return unitsPerInch / standardDpi; }
    // The screen's pixels in one of the front end's units.
    constexpr double pixelsPerUnit() const { return dpi / unitsPerInch; }

    friend constexpr bool operator==(const Drawing&, const Drawing&) = default;
};

// The density of the front end's units where the window is drawn at `dpi`.
constexpr double unitsAt(const Screen& screen, double dpi) {
    return dpi == screen.dpi ? screen.unitsPerInch : screen.unitsPerInch * dpi / screen.dpi;
}

constexpr bool fitsAt(const Window& window, const Screen& screen, double dpi) {
    const double units = unitsAt(screen, dpi);
    return scaledTwips(window.width, units) <= screen.work.width &&
           scaledTwips(window.height, units) <= screen.work.height;
}

// The density a window is drawn at: the screen's own, or, where the window would not fit the
// work area at that density, the largest whole density at which it fits; never below the
// standard density, unless the screen asks for less.
constexpr double fittingDpi(const Window& window, const Screen& screen) {
    if (screen.dpi <= standardDpi || fitsAt(window, screen, screen.dpi))
        return screen.dpi;
    int dpi = static_cast<int>(screen.dpi);
    if (dpi == screen.dpi)
        --dpi; // the screen's own was tried
    for (; dpi > standardDpi; --dpi)
        if (fitsAt(window, screen, dpi))
            return dpi;
    return standardDpi;
}

// Where a window meant for `wanted` goes on a screen whose work area is `work`: wholly on it
// where it fits; where it does not, its top right corner, where both windows have their close
// image, stays on it.
constexpr PixelRect onScreen(PixelRect wanted, const PixelRect& work) {
    const int right = work.left + work.width - wanted.width;
    const int bottom = work.top + work.height - wanted.height;
    wanted.left = wanted.left < work.left ? work.left : wanted.left;
    wanted.left = wanted.left > right ? right : wanted.left;
    wanted.top = wanted.top > bottom ? bottom : wanted.top;
    wanted.top = wanted.top < work.top ? work.top : wanted.top;
    return wanted;
}

// The window on the screen: drawn at the fitting density, at its stored place at that density
// or centred on the work area (at `suggested`, where the system suggests a place), then moved
// onto the screen.
constexpr Drawing drawing(const Window& window, const Screen& screen,
                          std::optional<PixelPoint> suggested = std::nullopt) {
    Drawing d;
    d.dpi = fittingDpi(window, screen);
    d.unitsPerInch = unitsAt(screen, d.dpi);
    PixelRect wanted{0, 0, d.length(window.width), d.length(window.height)};
    const PixelRect& work = screen.work;
    if (suggested) {
        wanted.left = suggested->left;
        wanted.top = suggested->top;
    } else if (window.placement == Placement::Centred) {
        wanted.left = work.left + (work.width - wanted.width) / 2;
        wanted.top = work.top + (work.height - wanted.height) / 2;
    } else {
        wanted.left = screen.corner.left + d.length(window.left);
        wanted.top = screen.corner.top + d.length(window.top);
    }
    d.place = onScreen(wanted, work);
    return d;
}

} // namespace quelvara::forms
