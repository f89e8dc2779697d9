// The one rule for comparing file names: the pairs the game's file systems match and keep apart,
// the bytes that are not UTF-8, and that the folded key agrees with the comparison.

#include "platform/namerule.h"

#include "namepairs.h"

#include <doctest/doctest.h>

#include <string>

using namespace quelvara::platform;

namespace {

void compare(const std::string& a, const std::string& b, bool same) {
    CHECK(sameName(a, b) == same);
    CHECK(sameName(b, a) == same);
    CHECK((foldName(a) == foldName(b)) == same);
}

} // namespace

TEST_CASE("names match as the game's file systems match them") {
    for (const namepairs::Pair& pair : namepairs::pairs)
        SUBCASE(pair.what) {
            compare(pair.a, pair.b, pair.same);
        }
}

TEST_CASE("names that are not all letters") {
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool same;
    };
    const Case cases[] = {
        {"a blank is part of the name", "Walls ", "walls", false},
        {"invalid byte as itself", "A\xff.bm2", "a\xff.BM2", true},
        {"invalid bytes differ", "\xfe", "\xff", false},
        // A lone lead byte of "É" must not be folded as if it were "É".
        {"cut sequence is not the character", "\xc3", "\xc3\x89", false},
        {"overlong form is not the letter", "\xc1\x81", "a", false},
        {"surrogate bytes as themselves", "\xed\xa0\x80", "\xed\xa0\x80", true},
    };
    for (const Case& c : cases)
        SUBCASE(c.name) {
            compare(c.a, c.b, c.same);
        }
}

// The key of an ASCII name is its lower-case spelling, so that lists sorted by it keep the
// order players know.
TEST_CASE("the key of an ASCII name") {
    CHECK(foldName("Large-Q-Top.BMP") == "large-q-top.bmp");
}
