#pragma once
// Texts are UTF-8 everywhere in the program; the system's wide calls take UTF-16. The two meet
// at the edge, through the platform layer's one converter.

#include "platform/windowspaths.h"

namespace quelvara::win32 {

using platform::windows::utf8;
using platform::windows::wide;

} // namespace quelvara::win32
