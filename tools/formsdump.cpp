// Prints where every control of both windows lies, in pixels on its window's client area, as
// shell assignments for scripts that drive the windows from outside:
//
//   frmintro_size=(426 284)         the client area
//   frmintro_place=(253 252)        the stored place on the screen (centred windows have none)
//   frmintro_Drive1=(58 98 161 21)  left top width height
//   frmmain_Check4_11=(...)         a check box, by its array and index
//
// Source the output: eval "$(quelvara-formsdump)".

#include "forms/frmintro.h"
#include "forms/frmmain.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

using namespace quelvara::forms;

void dump(const Form& form) {
    const std::string window(form.window.name);
    const PixelRect w = windowPixels(form.window);
    std::printf("%s_size=(%d %d)\n", window.c_str(), w.width, w.height);
    if (form.window.placement == Placement::Stored)
        std::printf("%s_place=(%d %d)\n", window.c_str(), w.left, w.top);
    for (const Control& c : form.controls) {
        std::string name = window + "_" + std::string(c.name);
        // Appended piece by piece: GCC 12 at -O2 takes "_" + ... for an overlapping copy
        // (-Wrestrict, a false positive).
        if (c.index >= 0)
            (name += '_') += std::to_string(c.index);
        const PixelRect r = onWindow(form, c);
        std::printf("%s=(%d %d %d %d)\n", name.c_str(), r.left, r.top, r.width, r.height);
    }
}

} // namespace

int main() {
    try {
        dump(frmintro);
        dump(frmmain);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quelvara-formsdump: %s\n", e.what());
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
