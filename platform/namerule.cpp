#include "platform/namerule.h"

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

bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at text[i] and its character; 0 when invalid there.
std::size_t decode(std::string_view text, std::size_t i, char32_t& c) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90; // overlong
        if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (text.size() - i < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (!continuation(byte(k)))
            return 0;
        c = (c << 6) | (byte(k) & 0x3F);
    }
    return length;
}

void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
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
        if (const std::size_t length = decode(name, i, c)) {
            const char32_t folded = fold(c);
            encode(validCharacter(folded) ? folded : c, key);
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
