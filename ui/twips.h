#pragma once
// Window layouts are stored in twips, 15 to a pixel at the standard screen density; the
// toolkit's own scaling takes care of other densities.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace quelvara::ui {

constexpr int twipsPerPixel = 15;

constexpr int px(int twips) {
    return (twips + twipsPerPixel / 2) / twipsPerPixel;
}

// A stored rectangle: left, top, width, height in twips.
struct TwipRect {
    int left, top, width, height;
    constexpr QRect pixels() const { return {px(left), px(top), px(width), px(height)}; }
};

} // namespace quelvara::ui
