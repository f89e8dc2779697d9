#include "platform/directories.h"

#include "platform/utf8.h"

namespace quelvara::platform {

std::string displayName(std::string_view raw) {
    std::string shown;
    shown.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        char32_t c;
        const std::size_t length = utf8::decode(raw, at, c);
        if (length == 0) {
            shown += "\xEF\xBF\xBD";
            ++at;
        } else {
            shown.append(raw.substr(at, length));
            at += length;
        }
    }
    return shown;
}

} // namespace quelvara::platform
