// The one rule for comparing file names: letter case in any script, the bytes that are not
// UTF-8, and that the folded key agrees with the comparison.

#include "platform/namerule.h"

#include <doctest/doctest.h>

#include <string>

using namespace quelvara::platform;

TEST_CASE("names compare regardless of letter case") {
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool same;
    };
    const Case cases[] = {
        {"ascii case", "Prizes.bm2", "prizes.BM2", true},
        {"other name", "mine1.wa2", "mines1.wa2", false},
        {"blank is part of the name", "Walls ", "walls", false},
        {"é É", "\xc3\xa9t\xc3\xa9.bm2", "\xc3\x89T\xc3\x89.BM2", true},
        {"Ä ä", "\xc3\x84", "\xc3\xa4", true},
        {"é is not e", "\xc3\xa9", "e", false},
        {"Cyrillic", "\xd0\x94\xd0\x98\xd0\xa1\xd0\x9f", "\xd0\xb4\xd0\xb8\xd1\x81\xd0\xbf", true},
        {"Greek final sigma", "\xcf\x82", "\xce\xa3", true},
        {"long s", "\xc5\xbf", "S", true},
        {"Kelvin sign", "\xe2\x84\xaa", "k", true},
        {"dotless i stays apart", "\xc4\xb1", "I", false},
        {"CJK unchanged", "\xe4\xb8\xad.bmp", "\xe4\xb8\xad.BMP", true},
        {"CJK differ", "\xe4\xb8\xad", "\xe6\x96\x87", false},
        {"beyond the basic plane", "\xf0\x90\x90\x80", "\xf0\x90\x90\xa8", true},
        {"invalid byte as itself", "A\xff.bm2", "a\xff.BM2", true},
        {"invalid bytes differ", "\xfe", "\xff", false},
        // A lone lead byte of "É" must not be folded as if it were "É".
        {"cut sequence is not the character", "\xc3", "\xc3\x89", false},
        {"overlong form is not the letter", "\xc1\x81", "a", false},
        {"surrogate bytes as themselves", "\xed\xa0\x80", "\xed\xa0\x80", true},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            CHECK(sameName(c.a, c.b) == c.same);
            CHECK(sameName(c.b, c.a) == c.same);
            CHECK((foldName(c.a) == foldName(c.b)) == c.same);
        }
}
