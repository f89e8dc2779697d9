// The name rule's table of case pairs is the C library's: every character of the basic plane
// pairs with its upper or lower case exactly where C.UTF-8 makes the two each other's simple
// cases, so that the table written into the source has not gone stale.

#include "platform/namerule.h"
#include "platform/utf8.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>

#include <locale.h>
#include <wctype.h>

using namespace quelvara::platform;

TEST_CASE("the table of case pairs agrees with the C library's Unicode tables") {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!unicode) {
        MESSAGE("skipped: this system has no C.UTF-8 locale");
        return;
    }
    const auto small = [&](char32_t c) {
        const auto wide = static_cast<wint_t>(c);
        const wint_t up = towupper_l(wide, unicode), down = towlower_l(wide, unicode);
        if (up != wide && towlower_l(up, unicode) == wide)
            return c;
        if (down != wide && towupper_l(down, unicode) == wide)
            return static_cast<char32_t>(down);
        return c;
    };
    int differ = 0;
    for (char32_t c = 0x80; c < 0x110000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string name, key;
        utf8::encode(c, name);
        utf8::encode(c <= 0xFFFF ? small(c) : c, key);
        if (foldName(name) != key && ++differ <= 5) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            CHECK_MESSAGE(foldName(name) == key, code);
        }
    }
    CHECK(differ == 0);
    freelocale(unicode);
}
