#include "platform/namerule.h"

#include "platform/utf8.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <locale.h>
#include <wctype.h>
#endif

namespace quelvara::platform {

namespace {

// Used only where the system offers no case tables: the pairs of the scripts of the game's
// players (Latin-1, Latin Extended-A, Greek, Cyrillic), as a small letter.
char32_t pairedSmallWithoutTables(char32_t c) {
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    return c == 0x178 ? 0xFF : c;
}

#if defined(_WIN32)
using CaseTable = WCHAR(WINAPI*)(WCHAR);

// The system's own tables, the ones its file systems match names by.
CaseTable systemTable(const char* name) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<CaseTable>(reinterpret_cast<void*>(GetProcAddress(ntdll, name)))
                 : nullptr;
}

char32_t pairedSmall(char32_t c) {
    static const CaseTable upper = systemTable("RtlUpcaseUnicodeChar");
    static const CaseTable lower = systemTable("RtlDowncaseUnicodeChar");
    if (!upper || !lower)
        return pairedSmallWithoutTables(c);
    const auto unit = static_cast<WCHAR>(c);
    const WCHAR up = upper(unit);
    if (up != unit && lower(up) == unit)
        return c; // already the small letter of a pair
    const WCHAR down = lower(unit);
    return down != unit && upper(down) == unit ? down : c;
}
#else
// The C library's Unicode case tables, independent of the player's own locale settings.
locale_t unicodeCase() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

// The small letter of the pair c belongs to, or c when it belongs to none. A pair is a
// character and its simple upper case where that upper case lowers back to the character: the
// table Wine builds from the same Unicode data, measured to match its file lookups entry for
// entry. "ſ" uppers to "S", but "S" lowers to "s": no pair, so "ſ" stays apart.
char32_t pairedSmall(char32_t c) {
    const locale_t locale = unicodeCase();
    if (!locale)
        return pairedSmallWithoutTables(c);
    const auto wide = static_cast<wint_t>(c);
    const wint_t up = towupper_l(wide, locale);
    if (up != wide && towlower_l(up, locale) == wide)
        return c;
    const wint_t down = towlower_l(wide, locale);
    return down != wide && towupper_l(down, locale) == wide ? static_cast<char32_t>(down) : c;
}
#endif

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
            // One table entry per UTF-16 unit: nothing beyond the basic plane changes case.
            utf8::encode(c <= 0xFFFF ? pairedSmall(c) : c, key);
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
