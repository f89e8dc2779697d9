#include "platform/pathmap.h"

#include "platform/utf8.h"

#include <climits>
#include <string>

namespace quelvara::platform {

namespace {

#ifdef PATH_MAX
constexpr std::size_t longestPath = PATH_MAX;
#else
constexpr std::size_t longestPath = 4096;
#endif
#ifdef NAME_MAX
constexpr std::size_t longestName = NAME_MAX;
#else
constexpr std::size_t longestName = 255;
#endif

bool separator(char c) {
    return c == '\\' || c == '/';
}

bool asciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowerLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

} // namespace

ParsedPath parsePath(std::string_view text) {
    ParsedPath parsed;
    // The limits are the system's, on the native names: a carried byte takes three bytes of a
    // text.
    if (text.size() >= longestPath && utf8::nativeName(text).size() >= longestPath) {
        parsed.error = "the path is longer than " + std::to_string(longestPath - 1) + " bytes";
        parsed.tooLong = true;
        return parsed;
    }
    if (text.find('\0') != std::string_view::npos) {
        parsed.error = "the path holds a NUL character";
        return parsed;
    }
    PathText& path = parsed.path;
    std::size_t i = 0;
    if (text.size() >= 2 && asciiLetter(text[0]) && text[1] == ':') {
        path.kind = PathText::Kind::Drive;
        path.drive = lowerLetter(text[0]);
        i = 2;
    } else if (!text.empty() && separator(text[0])) {
        path.kind = PathText::Kind::Absolute;
    } else if (!text.empty() && text[0] == '~' && (text.size() == 1 || separator(text[1]))) {
        path.kind = PathText::Kind::Home;
        i = 1;
    }
    while (i < text.size()) {
        while (i < text.size() && separator(text[i]))
            ++i;
        std::size_t end = i;
        while (end < text.size() && !separator(text[end]))
            ++end;
        if (end > i) {
            if (end - i > longestName &&
                utf8::nativeName(text.substr(i, end - i)).size() > longestName) {
                parsed.error =
                    "a name in the path is longer than " + std::to_string(longestName) + " bytes";
                parsed.tooLong = true;
                parsed.path = {};
                return parsed;
            }
            path.components.emplace_back(text.substr(i, end - i));
        }
        i = end;
    }
    return parsed;
}

} // namespace quelvara::platform
