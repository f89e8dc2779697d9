#pragma once
// Texts are UTF-8 everywhere in the program; the system's wide calls take UTF-16. The two meet
// here, at the edge.

#include <string>
#include <string_view>

namespace quelvara::win32 {

std::wstring wide(std::string_view text);
std::string narrow(std::wstring_view text);

} // namespace quelvara::win32
