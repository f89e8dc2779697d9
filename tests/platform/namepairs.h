#pragma once
// Pairs of file names and whether the game's file systems take them for one name: measured
// under Wine 8, each pair created under one spelling and opened under the other, and the same
// on NTFS (through ntfs-3g, matching case). They match through an upper-case table, character
// by character, not by Unicode case folding.

namespace namepairs {

struct Pair {
    const char* what;
    const char* a; // UTF-8
    const char* b;
    bool same;
};

inline constexpr Pair pairs[] = {
    {"ASCII letters", "Prizes.bm2", "prizes.BM2", true},
    {"another name", "mine1.wa2", "mines1.wa2", false},
    {"e acute", "\xc3\xa9t\xc3\xa9.bm2", "\xc3\x89T\xc3\x89.BM2", true},
    {"a umlaut", "\xc3\xa4", "\xc3\x84", true},
    {"e acute is not e", "\xc3\xa9", "e", false},
    {"y diaeresis", "\xc3\xbf", "\xc5\xb8", true},
    {"Cyrillic", "\xd0\x94\xd0\x98\xd0\xa1\xd0\x9f", "\xd0\xb4\xd0\xb8\xd1\x81\xd0\xbf", true},
    {"Greek sigma", "\xcf\x83", "\xce\xa3", true},
    {"Greek final sigma", "\xcf\x82", "\xce\xa3", false},
    {"final and medial sigma", "\xcf\x82", "\xcf\x83", false},
    {"long s", "\xc5\xbf", "s", false},
    {"long s, capital S", "\xc5\xbfhips.bm2", "SHIPS.BM2", false},
    {"Kelvin sign",
     "roc\xe2\x84\xaa"
     "et.bm2",
     "rocket.bm2", false},
    {"Kelvin sign, capital K", "\xe2\x84\xaa", "K", false},
    {"micro sign", "\xc2\xb5", "\xce\xbc", false},
    {"micro sign, capital mu", "\xc2\xb5", "\xce\x9c", false},
    {"sharp s", "\xc3\x9f", "\xe1\xba\x9e", false},
    {"dz digraph", "\xc7\x86", "\xc7\x84", true},
    {"titlecase dz digraph", "\xc7\x85", "\xc7\x84", false},
    {"dotless i", "\xc4\xb1", "I", false},
    {"dotted capital I", "\xc4\xb0", "i", false},
    {"beyond the basic plane", "\xf0\x90\x90\x80", "\xf0\x90\x90\xa8", false},
    {"CJK with other case of extension", "\xe4\xb8\xad.bmp", "\xe4\xb8\xad.BMP", true},
    {"CJK differ", "\xe4\xb8\xad", "\xe6\x96\x87", false},
};

} // namespace namepairs
