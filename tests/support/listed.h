#pragma once
// Lists of texts as one readable text, so that a failed comparison shows both lists whole.

#include <string>
#include <vector>

namespace quelvara::testing {

inline std::string listed(const std::vector<std::string>& items,
                          const std::string& between = " | ") {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? between : std::string()) + items[i];
    return out;
}

} // namespace quelvara::testing
