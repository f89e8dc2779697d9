// Writes platform/casefolding.inc, the case folding the name rule uses on every system, from the
// C library's Unicode tables (locale C.UTF-8): lower case of upper case, which is Unicode's
// simple folding. Run it after a change of the C library's Unicode version:
//   build/tools/quelvara-casefolding > platform/casefolding.inc

#include <locale.h>
#include <wctype.h>

#include <cstdio>
#include <vector>

namespace {

struct Run {
    unsigned first;
    unsigned last;
    long delta;
    unsigned stride;
};

} // namespace

int main() {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!unicode) {
        std::fprintf(stderr, "no C.UTF-8 locale\n");
        return 1;
    }
    std::vector<Run> runs;
    for (unsigned c = 0x80; c < 0x110000; ++c) {
        // Surrogates are no characters; Turkish dotted I and dotless i have no one-to-one
        // folding and stay as they are.
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0x130 || c == 0x131)
            continue;
        const auto folded = static_cast<unsigned>(towlower_l(towupper_l(c, unicode), unicode));
        if (folded == c)
            continue;
        const long delta = static_cast<long>(folded) - static_cast<long>(c);
        if (!runs.empty()) {
            Run& run = runs.back();
            const unsigned step = c - run.last;
            if (run.delta == delta &&
                (run.first == run.last ? step == 1 || step == 2 : step == run.stride)) {
                run.stride = step;
                run.last = c;
                continue;
            }
        }
        runs.push_back({c, c, delta, 1});
    }
    std::printf(
        "// Written by tools/casefolding.cpp from the C library's Unicode tables; not edited "
        "by hand.\n// { first, last, delta, stride }: every stride-th character from "
        "first to last folds to\n// itself plus delta.\n");
    for (const Run& run : runs)
        std::printf("{0x%X, 0x%X, %ld, %u},\n", run.first, run.last, run.delta, run.stride);
    return 0;
}
