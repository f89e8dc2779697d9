// The name rule's case table is the C library's: every character folds as lower case of upper
// case in C.UTF-8 says, so that the table written into the source has not gone stale.

#include "platform/namerule.h"
#include "platform/utf8.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>

#include <locale.h>
#include <wctype.h>

using namespace quelvara::platform;

TEST_CASE("the case table agrees with the C library's Unicode tables") {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!unicode) {
        MESSAGE("skipped: this system has no C.UTF-8 locale");
        return;
    }
    int differ = 0;
    for (char32_t c = 0x80; c < 0x110000; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0x130 || c == 0x131)
            continue;
        std::string name, folded;
        utf8::encode(c, name);
        utf8::encode(
            static_cast<char32_t>(towlower_l(towupper_l(static_cast<wint_t>(c), unicode), unicode)),
            folded);
        if (foldName(name) != folded && ++differ <= 5) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            CHECK_MESSAGE(foldName(name) == folded, code);
        }
    }
    CHECK(differ == 0);
    freelocale(unicode);
}
