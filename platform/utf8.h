#pragma once
// UTF-8, as names on disk and path texts carry it. Every part of the program that takes a text
// apart character by character asks here.

#include <cstddef>
#include <string>
#include <string_view>

namespace quelvara::platform::utf8 {

// The length of the well-formed UTF-8 character at text[at], with its value in `c`; 0 when the
// byte there does not start one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t decode(std::string_view text, std::size_t at, char32_t& c);

// Appends the UTF-8 form of a valid character.
void encode(char32_t c, std::string& out);

// A path text carries one byte of a native name that it cannot carry as it is (a backslash,
// which separates names in the game's texts, or a byte that is not part of valid UTF-8) as the
// private character U+EF00 plus that byte. Every byte of a private character of that block on
// disk is carried so too, so that each name has one text and each text one name.
inline constexpr char32_t carriedByte = 0xEF00;

} // namespace quelvara::platform::utf8
