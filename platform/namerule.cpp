#include "platform/namerule.h"

#include "platform/utf8.h"

#include <locale.h>
#include <wctype.h>

namespace quelvara::platform {

namespace {

#if !defined(_WIN32)
// The C library's Unicode case tables, independent of the player's own locale settings.
locale_t unicodeCase() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}
#endif

// Used only where the C library has no Unicode locale: the scripts of the game's players.
char32_t foldWithoutLocale(char32_t c) {
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    switch (c) {
    case 0xB5:
        return 0x3BC;
    case 0x178:
        return 0xFF;
    case 0x17F:
        return U's';
    case 0x3C2:
        return 0x3C3;
    default:
        return c;
    }
}

char32_t fold(char32_t c) {
    // Turkish dotted capital I and dotless small i have no one-to-one folding.
    if (c == 0x130 || c == 0x131)
        return c;
#if defined(_WIN32)
    // The file system there matches names itself; the rule only orders and compares lists.
    return foldWithoutLocale(c);
#else
    const locale_t locale = unicodeCase();
    if (!locale)
        return foldWithoutLocale(c);
    // Lower case of the upper case gives the simple folding: it also joins "ſ" with "s", "ς"
    // with "σ" and the titlecase digraphs with their pairs, which lower case alone does not.
    const wint_t upper = towupper_l(static_cast<wint_t>(c), locale);
    return static_cast<char32_t>(towlower_l(upper, locale));
#endif
}

bool validCharacter(char32_t c) {
    return c < 0x110000 && (c < 0xD800 || c > 0xDFFF);
}

} // namespace

std::string foldName(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead < 0x80) {
            key += static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead + ('a' - 'A') : lead);
            ++i;
            continue;
        }
        char32_t c;
        if (const std::size_t length = utf8::decode(name, i, c)) {
            const char32_t folded = fold(c);
            utf8::encode(validCharacter(folded) ? folded : c, key);
            i += length;
        } else {
            key += static_cast<char>(lead); // not UTF-8: the byte stands for itself
            ++i;
        }
    }
    return key;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    return foldName(a) == foldName(b);
}

} // namespace quelvara::platform
