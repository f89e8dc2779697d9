#pragma once
// Texts are UTF-8 everywhere in the program; the system's wide calls take UTF-16. The two meet
// at the edge, through the platform layer's one converter.

#include "platform/windowspaths.h"

#include <string>
#include <string_view>

namespace quelvara::win32 {

using platform::windows::wide;

inline std::string narrow(std::wstring_view text) {
    return platform::windows::utf8(text);
}

} // namespace quelvara::win32
