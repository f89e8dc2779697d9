#pragma once
// UTF-8, as names on disk and path texts carry it. Every part of the program that takes a text
// apart character by character asks here, and every text that crosses into 16-bit units (the
// Windows system's, the toolkit's) or comes back goes through the one coder below.

#include <cstddef>
#include <string>
#include <string_view>

namespace quelvara::platform::utf8 {

// The length of the well-formed UTF-8 character at text[at], with its value in `c`; 0 when the
// byte there does not start one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t decode(std::string_view text, std::size_t at, char32_t& c);

// Appends the UTF-8 form of a character; a lone surrogate gets its three-byte form.
void encode(char32_t c, std::string& out);

// Texts of 16-bit units and UTF-8, one way and back. A lone surrogate, which no valid text
// holds but a name on Windows may, and which a path text uses to carry bytes (below), travels
// in its three-byte form both ways, so that a name keeps every unit; any other byte that is not
// UTF-8 becomes U+FFFD. `Unit` is char16_t, or wchar_t where it has 16 bits (Windows).
template <typename Unit> std::string fromUtf16(std::basic_string_view<Unit> text);
template <typename Unit> std::basic_string<Unit> toUtf16(std::string_view text);

// How a path text carries what a POSIX name on disk holds and a text cannot: a byte that is not
// part of valid UTF-8, and a backslash, which separates names in the game's texts, each travel
// as the lone surrogate U+DC00 plus that byte (U+DC5C, U+DC80 to U+DCFF), as file names do in
// other programs that take undecodable bytes into text. In the path text it is that
// surrogate's three-byte form, itself not valid UTF-8: no valid text holds it, so no name the
// player types or pastes is ever read as one that carries bytes, and nobody types it.
inline constexpr char32_t carriedByte = 0xDC00;

// The path text of a native name or path: every text made from a name on disk is made here.
std::string pathText(std::string_view native);

// The native name or path a path text stands for: every carried byte put back, everything
// else as it is. Every name of a path text is read back here.
std::string nativeName(std::string_view text);

// -- The coder's templates, over the one routine of each direction.

// The unit (a character up to U+FFFF or a lone surrogate) or character at text[at] and its
// length, as toUtf16 reads it; 0 for a byte that starts neither.
std::size_t decodeCarrying(std::string_view text, std::size_t at, char32_t& c);

template <typename Unit> std::string fromUtf16(std::basic_string_view<Unit> text) {
    static_assert(sizeof(Unit) == 2, "units of 16 bits");
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(text[i]);
        const char32_t next = i + 1 < text.size() ? static_cast<char16_t>(text[i + 1]) : 0;
        if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            encode(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
            ++i;
        } else {
            encode(unit, out);
        }
    }
    return out;
}

template <typename Unit> std::basic_string<Unit> toUtf16(std::string_view text) {
    static_assert(sizeof(Unit) == 2, "units of 16 bits");
    std::basic_string<Unit> out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const std::size_t length = decodeCarrying(text, at, c);
        if (length == 0) {
            out += static_cast<Unit>(0xFFFD);
            ++at;
            continue;
        }
        if (c >= 0x10000) {
            out += static_cast<Unit>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<Unit>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<Unit>(c);
        }
        at += length;
    }
    return out;
}

} // namespace quelvara::platform::utf8
