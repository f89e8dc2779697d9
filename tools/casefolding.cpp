// Writes platform/casefolding.inc, the table of letter-case pairs the name rule uses on every
// system, from the C library's Unicode tables (locale C.UTF-8). A pair is a character of the
// Basic Multilingual Plane and its simple upper case where that upper case has the character
// as its simple lower case again: the one-to-one table Windows, NTFS, exFAT and Wine match file
// names by. Each character of a pair is written with its pair's small letter. Run it after a
// change of the C library's Unicode version:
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

// The small letter of the pair c belongs to, or c itself when it belongs to none. "ſ" uppers
// to "S", but "S" lowers to "s": no pair, so "ſ" stays apart from "s" as on those systems.
unsigned pairedSmall(unsigned c, locale_t unicode) {
    const auto up = static_cast<unsigned>(towupper_l(c, unicode));
    if (up != c && static_cast<unsigned>(towlower_l(up, unicode)) == c)
        return c;
    const auto down = static_cast<unsigned>(towlower_l(c, unicode));
    if (down != c && static_cast<unsigned>(towupper_l(down, unicode)) == c)
        return down;
    return c;
}

} // namespace

int main() {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!unicode) {
        std::fprintf(stderr, "no C.UTF-8 locale\n");
        return 1;
    }
    std::vector<Run> runs;
    // Those tables have one entry per UTF-16 unit: nothing beyond the basic plane pairs up.
    for (unsigned c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) // surrogates are no characters
            continue;
        const unsigned small = pairedSmall(c, unicode);
        if (small == c)
            continue;
        const long delta = static_cast<long>(small) - static_cast<long>(c);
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
        "first to last is the\n// capital of a case pair, its small letter itself plus delta.\n");
    for (const Run& run : runs)
        std::printf("{0x%X, 0x%X, %ld, %u},\n", run.first, run.last, run.delta, run.stride);
    freelocale(unicode);
    return 0;
}
