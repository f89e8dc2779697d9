#pragma once
// The fonts and brushes a panel draws with, each made once and kept while it is used: fonts for
// one screen density at a time, brushes for the whole life of the panel.

#include "forms/layout.h"
#include "win32/scoped.h"

#include <windows.h>

#include <map>
#include <string_view>
#include <tuple>

namespace quelvara::win32 {

COLORREF colourRef(const forms::Colour& colour);

class Fonts {
public:
    // The font at the present density.
    HFONT font(const forms::Font& font);

    // Fonts for `dpi` from now on; those of the former density stay until dropFormer(), as
    // long as controls may still show them.
    void setDensity(int dpi);
    void dropFormer() { former_.clear(); }

private:
    using Key = std::tuple<std::string_view, int, int>; // family, 1/100 pt, weight
    int dpi_ = 96;
    std::map<Key, OwnedFont> fonts_;
    std::map<Key, OwnedFont> former_;
};

class Brushes {
public:
    HBRUSH brush(const forms::Colour& colour);

private:
    std::map<COLORREF, OwnedBrush> brushes_;
};

} // namespace quelvara::win32
