#include "platform/utf8.h"

namespace quelvara::platform::utf8 {

namespace {

bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The surrogate whose three-byte form starts at text[at], or 0.
char32_t surrogateAt(std::string_view text, std::size_t at) {
    if (text.size() - at < 3 || static_cast<unsigned char>(text[at]) != 0xED)
        return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if (second < 0xA0 || second > 0xBF || !continuation(third))
        return 0;
    return 0xD000 | (char32_t{second & 0x3Fu} << 6) | (third & 0x3Fu);
}

// The byte that the carried surrogate `c` stands for, or -1 for none.
int carried(char32_t c) {
    if (c == carriedByte + '\\' || (c >= carriedByte + 0x80 && c <= carriedByte + 0xFF))
        return static_cast<int>(c - carriedByte);
    return -1;
}

} // namespace

std::size_t decode(std::string_view text, std::size_t i, char32_t& c) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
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

std::size_t decodeCarrying(std::string_view text, std::size_t at, char32_t& c) {
    if (const std::size_t length = decode(text, at, c))
        return length;
    const char32_t surrogate = surrogateAt(text, at);
    if (surrogate == 0)
        return 0;
    // A high and a low one in a row would be a second spelling of the character they make
    // together, which has its own four-byte form: neither is carried.
    if (surrogate <= 0xDBFF) {
        const char32_t next = text.size() - at >= 6 ? surrogateAt(text, at + 3) : 0;
        if (next >= 0xDC00)
            return 0;
    }
    c = surrogate;
    return 3;
}

std::string pathText(std::string_view native) {
    std::string text;
    text.reserve(native.size());
    for (std::size_t at = 0; at < native.size();) {
        char32_t c;
        const std::size_t length = decode(native, at, c);
        if (length == 0 || c == '\\') {
            encode(carriedByte + static_cast<unsigned char>(native[at]), text);
            ++at;
        } else {
            text.append(native.substr(at, length));
            at += length;
        }
    }
    return text;
}

std::string nativeName(std::string_view text) {
    // Every carried byte's form starts with this byte.
    if (text.find('\xED') == std::string_view::npos)
        return std::string(text);
    std::string native;
    native.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const int byte = carried(surrogateAt(text, at)); byte >= 0) {
            native += static_cast<char>(byte);
            at += 3;
        } else {
            native += text[at++];
        }
    }
    return native;
}

} // namespace quelvara::platform::utf8
