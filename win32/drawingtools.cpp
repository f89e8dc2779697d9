#include "win32/drawingtools.h"

#include "win32/text.h"

#include <cmath>
#include <string>

namespace quelvara::win32 {

COLORREF colourRef(const forms::Colour& colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

HFONT Fonts::font(const forms::Font& f) {
    const Key key{f.family, static_cast<int>(std::lround(f.points * 100)), f.weight};
    if (const auto at = fonts_.find(key); at != fonts_.end())
        return at->second.get();
    LOGFONTW logical{};
    // The standard density's pixel height, scaled and rounded down: a caption that fits its
    // control there is never relatively larger at another density.
    const long standard = std::lround(f.points * 96 / 72.0);
    logical.lfHeight = -static_cast<LONG>(standard * dpi_ / 96);
    logical.lfWeight = f.weight;
    logical.lfCharSet = ANSI_CHARSET; // Western
    const std::wstring family = wide(f.family);
    family.copy(logical.lfFaceName, LF_FACESIZE - 1);
    return (fonts_[key] = OwnedFont(CreateFontIndirectW(&logical))).get();
}

void Fonts::setDensity(int dpi) {
    if (dpi == dpi_ && !fonts_.empty())
        return;
    dpi_ = dpi;
    former_ = std::move(fonts_);
    fonts_.clear();
}

HBRUSH Brushes::brush(const forms::Colour& colour) {
    const COLORREF ref = colourRef(colour);
    if (const auto at = brushes_.find(ref); at != brushes_.end())
        return at->second.get();
    return (brushes_[ref] = OwnedBrush(CreateSolidBrush(ref))).get();
}

} // namespace quelvara::win32
